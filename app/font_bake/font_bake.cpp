// Bakes fonts into the atlas files the game reads at start (engine::Font::SetBakedFolder), at build
// time, so that no start rasterises the bundled fonts, the first one after installing included.
//
// usage: font_bake FOLDER FONT.ttf...   (the folder's earlier atlases are removed first)
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/render/font.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: font_bake FOLDER FONT.ttf...\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "font_bake: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    // Atlases of fonts as they were before are of no use to anyone.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".atlas") fs::remove(it->path(), ec);
    for (int i = 2; i < argc; ++i) {
        std::string error;
        if (!engine::Font::BakeInto(folder.string(), argv[i], error)) {
            std::fprintf(stderr, "font_bake: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
