#pragma once
// Enciphers the save's text as SaveVaultCipher::Encipher does, while the text is still being
// written. CBC enciphers each block from the one before, so that pass cannot be split; instead a
// worker of the thread pool follows the writer through the text, and writing and enciphering take
// the time of the longer of the two rather than of both.
#include "framework/core/SaveVaultCipher.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Orsel {

class SaveVaultEncipherer {
public:
    // `text` is the buffer the text is written to: it has room for `capacity` characters and is
    // not moved before Finish returns. For a text too short to pay for a helper, or when no worker
    // has begun by the time the text is complete, all the work happens in Finish.
    SaveVaultEncipherer(const char* text, std::size_t capacity, const SaveVaultCipher::Key& key);
    ~SaveVaultEncipherer();
    SaveVaultEncipherer(const SaveVaultEncipherer&) = delete;
    SaveVaultEncipherer& operator=(const SaveVaultEncipherer&) = delete;

    // The first `length` characters of the text are final.
    void Written(std::size_t length);
    // The text is complete and `length` long: Base64 of its DES-CBC with PKCS#7 padding (empty
    // for an empty text).
    std::string Finish(std::size_t length);

private:
    struct Pass;
    // Shared with the worker that follows the writer, which may begin after the pass is done.
    std::shared_ptr<Pass> pass_;
    bool followed_ = false; // a worker was asked to follow
};

} // namespace Orsel
