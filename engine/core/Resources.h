#pragma once
// Typed assets loaded by path from the content folder. A data asset is a JSON file
// "<content>/<path>.json" whose "type" names the asset class; the class provides
//   static constexpr const char* TypeName = "...";
//   static std::unique_ptr<T> FromJson(const nlohmann::json&, const std::string& path);
// Loaded assets are cached and shared by every reader; Load returns nullptr when the file is
// missing, malformed (with a warning) or of another type.
#include "engine/core/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

class Asset : public Object {
public:
    using Object::Object;
    const std::string& Path() const { return path_; }

private:
    friend class Resources;
    std::string path_;
};

// What reading a content file gave.
enum class ContentRead {
    Read,    // the bytes are there
    Missing, // no such file (the caller says what was missing)
    Refused, // not a regular file (a pipe, a device), or larger than the reader's limit; warned
};

class AssetReader;

// Reads a file of this machine whole under the content reader's rules (above).
ContentRead ReadContentFile(const std::string& filePath, std::string& bytes);

class Resources {
public:
    // The content folder; its files are read as files of this machine.
    static void SetContentRoot(std::string root);
    static const std::string& ContentRoot();
    // Another reader for the files under ContentRoot() (a phone's package assets, which are no
    // files); a new content root goes back to files.
    static void SetAssetReader(std::shared_ptr<AssetReader> reader);
    // The path under which a library that opens files itself (the font library) finds the content
    // file `path` (relative to the content).
    static std::string ContentPath(const std::string& path);

    // The largest content file read. The shipped files are all below 100 KB; the limit keeps a
    // damaged or hostile content folder from taking the memory of the device.
    static constexpr std::size_t MaxContentFileBytes = std::size_t{16} << 20;
    // Reads a file of the content folder (a full path) whole. Only regular files are read: a pipe
    // would block the game before its first frame, a device such as /dev/zero never ends. A file
    // that is refused gets one warning naming it and the reason.
    // Files under ContentRoot() go through the installed reader, if any.
    static ContentRead ReadContent(const std::string& filePath, std::string& bytes);
    // True when the content file `filePath` (a full path) is known not to be there: one look, no
    // read. Files behind an installed reader are not looked at (false); they are judged when read.
    static bool ContentMissing(const std::string& filePath);

    // The asset's JSON is read behind LoadAsset, so that readers of assets need only the JSON
    // library's declarations; the asset classes' .cpp files include the parser. A path that gave
    // no asset of the type (missing, malformed: one warning) is not read again until Unload or a
    // new content root.
    template <class T> static T* Load(const std::string& path) {
        return static_cast<T*>(LoadAsset(path, T::TypeName, &ReadAs<T>, &IsA<T>, false));
    }
    // As Load, for content that is not optional (the pictures and sounds a scene is built with): a
    // file that is not there is said too, once, as a malformed one is.
    template <class T> static T* Require(const std::string& path) {
        return static_cast<T*>(LoadAsset(path, T::TypeName, &ReadAs<T>, &IsA<T>, true));
    }

    // The parsed JSON of "<content>/<path>.json"; nullopt when missing or malformed (warning).
    // `read`, when given, tells which: a file that is not there is Missing.
    static std::optional<nlohmann::json> ReadJson(const std::string& path, ContentRead* read = nullptr);
    // Drops every cached asset and forgets the refused paths (tests).
    static void Unload();

private:
    using Reader = std::unique_ptr<Asset> (*)(const nlohmann::json& json, const std::string& path);
    using TypeTest = bool (*)(const Asset& asset);
    template <class T>
    static std::unique_ptr<Asset> ReadAs(const nlohmann::json& json, const std::string& path) {
        return T::FromJson(json, path);
    }
    template <class T> static bool IsA(const Asset& asset) {
        return dynamic_cast<const T*>(&asset) != nullptr;
    }
    static Asset* LoadAsset(const std::string& path, const char* typeName, Reader read, TypeTest isA,
                            bool sayMissing);
    // `missing` is set when the asset's file is not there.
    static Asset* ReadAsset(const std::string& path, const char* typeName, Reader read, bool& missing);
    static Asset* Cached(const std::string& path);
    static void Store(const std::string& path, std::unique_ptr<Asset> asset);
};

} // namespace Engine
