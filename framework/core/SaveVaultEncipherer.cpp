#include "framework/core/SaveVaultEncipherer.h"

#include "framework/core/ThreadPool.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <atomic>
#include <cstring>
#include <exception>

namespace Orsel {
namespace {

// Starting a thread costs some tens of microseconds, enciphering 64 KB about a millisecond.
constexpr std::size_t MinFollowed = 64 * 1024;
// Set in the published length once the text is complete.
constexpr uint64_t Complete = uint64_t{1} << 63;

// The exact nettle_cipher_func signature, so no function pointer is called through a cast.
void DesEncrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

} // namespace

struct SaveVaultEncipherer::Pass {
    enum Owner { Nobody, Helper, Caller };
    Pass(const char* text, const SaveVaultCipher::Key& key)
        : text(reinterpret_cast<const uint8_t*>(text)), iv(key) {
        // des_set_key ignores the parity bits, as standard DES does; it returns 0 only for the
        // few weak keys, which still encipher correctly, so the result is not a failure here.
        (void)des_set_key(&ctx, key.data());
    }

    void Reserve(std::size_t length) {
        if (room >= length + DES_BLOCK_SIZE) return;
        room = length + DES_BLOCK_SIZE;
        auto bigger = std::make_unique_for_overwrite<uint8_t[]>(room);
        if (done > 0) std::memcpy(bigger.get(), out.get(), done);
        out = std::move(bigger);
    }

    // Enciphers the whole blocks of the first `length` characters not enciphered yet.
    void Encipher(std::size_t length) {
        const std::size_t whole = length / DES_BLOCK_SIZE * DES_BLOCK_SIZE;
        if (whole <= done) return;
        cbc_encrypt(&ctx, DesEncrypt, DES_BLOCK_SIZE, iv.data(), whole - done, out.get() + done, text + done);
        done = whole;
    }

    // The helper: enciphers what the writer has published, and waits for more until it is
    // complete, telling the caller after each piece how far it has come.
    void Follow() {
        uint64_t seen = published.load(std::memory_order_acquire);
        while (true) {
            Encipher(static_cast<std::size_t>(seen & ~Complete));
            const bool last = seen & Complete;
            Publish(enciphered, done | (last ? Complete : 0));
            if (last) return;
            published.wait(seen, std::memory_order_acquire);
            seen = published.load(std::memory_order_acquire);
        }
    }

    bool Claim(Owner who) {
        int expected = Nobody;
        return owner.compare_exchange_strong(expected, who, std::memory_order_acq_rel);
    }

    void WaitForHelper() {
        for (uint64_t seen; !((seen = enciphered.load(std::memory_order_acquire)) & Complete);)
            enciphered.wait(seen, std::memory_order_acquire);
    }

    static void Publish(std::atomic<uint64_t>& to, uint64_t value) {
        to.store(value, std::memory_order_release);
        to.notify_one();
    }

    // Base64 of the enciphered bytes from `encoded` up to `upTo`; only the end may be padded.
    void Encode(std::size_t upTo) {
        base64_encode_raw(base64.data() + encoded / 3 * 4, upTo - encoded, out.get() + encoded);
        encoded = upTo;
    }

    // The caller, once the text is complete: while the helper enciphers the rest, the Base64 of
    // what it has done already is written.
    void EncodeBehindHelper() {
        base64.resize(BASE64_ENCODE_RAW_LENGTH(room));
        uint64_t seen = enciphered.load(std::memory_order_acquire);
        while (!(seen & Complete)) {
            const std::size_t ready = static_cast<std::size_t>(seen) / 3 * 3;
            if (ready > encoded) Encode(ready);
            enciphered.wait(seen, std::memory_order_acquire);
            seen = enciphered.load(std::memory_order_acquire);
        }
    }

    const uint8_t* text;
    des_ctx ctx;
    SaveVaultCipher::Key iv;
    // Owned by whoever claimed the pass; by the caller again once the helper has said it is complete.
    std::unique_ptr<uint8_t[]> out;
    std::size_t room = 0;
    std::size_t done = 0;
    std::string base64;
    std::size_t encoded = 0;             // bytes of `out` in `base64`, a multiple of 3 until the end
    std::atomic<uint64_t> published{0};  // characters of the text that are final
    std::atomic<uint64_t> enciphered{0}; // bytes the helper has enciphered
    std::atomic<int> owner{Nobody};      // who does the pass: the first to claim it
};

SaveVaultEncipherer::SaveVaultEncipherer(const char* text, std::size_t capacity,
                                         const SaveVaultCipher::Key& key)
    : pass_(std::make_shared<Pass>(text, key)) {
    if (capacity < MinFollowed) return;
    pass_->Reserve(capacity);
    try {
        ThreadPool::Post([pass = pass_] {
            if (pass->Claim(Pass::Helper)) pass->Follow();
        });
        followed_ = true;
    } catch (const std::exception&) {
        // No worker to be had: Finish does it all.
    }
}

SaveVaultEncipherer::~SaveVaultEncipherer() {
    if (!followed_) return;
    // Left without Finish (the writer failed): a helper that has begun stops at what it was given
    // and is waited for, since it reads the writer's text; one that has not will find nothing to do.
    Pass::Publish(pass_->published, pass_->published.load(std::memory_order_relaxed) | Complete);
    if (!pass_->Claim(Pass::Caller)) pass_->WaitForHelper();
}

void SaveVaultEncipherer::Written(std::size_t length) {
    if (followed_) Pass::Publish(pass_->published, length);
}

std::string SaveVaultEncipherer::Finish(std::size_t length) {
    Pass& p = *pass_;
    if (followed_) {
        followed_ = false;
        Pass::Publish(p.published, length | Complete);
        // A pool too busy to have begun yet leaves the whole pass to this thread.
        if (!p.Claim(Pass::Caller)) p.EncodeBehindHelper();
    }
    if (length == 0) return {};
    p.Reserve(length);
    p.Encipher(length);
    // PKCS#7: the last 1 to 8 bytes give their own count.
    const std::size_t rest = length - p.done;
    uint8_t last[DES_BLOCK_SIZE];
    std::memset(last, static_cast<int>(DES_BLOCK_SIZE - rest), sizeof last);
    std::memcpy(last, p.text + p.done, rest);
    cbc_encrypt(&p.ctx, DesEncrypt, DES_BLOCK_SIZE, p.iv.data(), DES_BLOCK_SIZE, p.out.get() + p.done, last);
    const std::size_t total = p.done + DES_BLOCK_SIZE;
    p.base64.resize(BASE64_ENCODE_RAW_LENGTH(total));
    p.Encode(total);
    return std::move(p.base64);
}

} // namespace Orsel
