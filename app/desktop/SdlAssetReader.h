#pragma once
// The content read through SDL's file streams. On Android a path relative to the content names a
// file of the package's assets, which are no files of the file system; elsewhere the same streams
// read files, so the reader serves a content folder on any platform (and is tested on one here).
// Files are read under the content reader's rules: at most Resources::MaxContentFileBytes.
#include "engine/core/AssetReader.h"

#include <string>

class SdlAssetReader : public Engine::AssetReader {
public:
    // `root` is put before every path ("" on Android: the package's assets).
    explicit SdlAssetReader(std::string root) : root_(std::move(root)) {}
    Engine::ContentRead Read(const std::string& path, std::string& bytes) override;
    std::string PathFor(const std::string& path) const override {
        return root_.empty() ? path : root_ + "/" + path;
    }

private:
    std::string root_;
};
