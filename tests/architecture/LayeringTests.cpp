/*
 * Holds the source tree to its layer order by comparing the folder of each file with the folders
 * its include directives name. The first tests pin down the helpers on fixed lines and paths: the
 * parser, the path-to-layer lookup and the platform header prefixes. The later ones apply those
 * helpers to one shared scan of the tree. Include violations are gathered first and reported as
 * one failure each, so a single run shows the full list.
 */
#include "architecture/IncludeScan.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {
namespace {

/// The folders of src/ from the bottom layer up. A file may include headers of its own layer and of those below it,
/// never of one above. A folder inside another layer's folder is a layer of its own (screens/menu, screens/hud); the
/// engine is one layer, whatever its sub-folders include of each other.
constexpr std::array<std::string_view, 14> Layers = {
    "engine", "progression", "coins",        "run",         "presentation", "input",  "tools",
    "vault",  "online",      "screens/menu", "screens/hud", "mine",         "scenes", "app",
};
// InEngine takes layer 0 for the engine, so moving another folder to the front must not compile.
static_assert(Layers.front() == "engine");

/// The libraries only the engine sees, by the start of their headers' names: SDL2, OpenGL (through libepoxy),
/// Bullet and OpenAL Soft.
constexpr std::array<std::string_view, 9> PlatformHeaders = {
    "SDL", "epoxy/", "GL/", "bt", "LinearMath/", "BulletCollision/", "BulletDynamics/", "Bullet3", "AL/",
};

/// The layer of a path below src/: the longest layer folder that holds it.
std::optional<std::size_t> LayerOf(std::string_view path) {
    // Stays empty when no folder matches, which callers treat as "no layer" rather than as the
    // bottom one.
    std::optional<std::size_t> layer;
    for (std::size_t i = 0; i < Layers.size(); ++i) {
        const std::string_view folder = Layers[i];
        // The length test comes first so that path[folder.size()] is in range. Asking for '/'
        // there keeps "toolsets/Vacuum.h" out of "tools", although the text starts the same.
        const bool inside = path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
        // With the present table at most one folder matches a path. The length comparison matters
        // once a folder and one of its sub-folders are both listed, and it makes the result
        // independent of their order.
        if (inside && (!layer || folder.size() > Layers[*layer].size())) {
            layer = i;
        }
    }
    return layer;
}

std::string LayerName(std::optional<std::size_t> layer) {
    return layer ? std::string(Layers[*layer]) : std::string("no layer");
}

bool InEngine(std::string_view path) {
    // An empty optional never equals one holding 0, so a path in no layer does not count as engine
    // code.
    return LayerOf(path) == std::optional<std::size_t>(0);
}

bool IsPlatformHeader(std::string_view header) {
    for (const std::string_view family : PlatformHeaders) {
        if (header.starts_with(family)) {
            return true;
        }
    }
    return false;
}

const std::vector<ScannedSource>& Sources() {
    // The scan runs on the first call and is kept for the whole process, so the tree tests read
    // the disk once between them and see the same list.
    static const std::vector<ScannedSource> sources = ScanSources(VELMORA_SOURCE_ROOT);
    return sources;
}

std::string Where(const ScannedSource& source, const IncludeDirective& include) {
    return "src/" + source.path + ":" + std::to_string(include.line);
}

TEST(IncludeScan, ReadsTheDirectivesThePreprocessorReads) {
    struct Case {
        const char* line;
        std::optional<std::string> header;
        bool angled;
    };
    const Case cases[] = {
        {"#include \"vault/DepositMachine.h\"", "vault/DepositMachine.h", false},
        {"  #  include   \"run/DepositStation.h\"  // the station", "run/DepositStation.h", false},
        {"#include <SDL.h>", "SDL.h", true},
        {"\t#include<epoxy/gl.h>", "epoxy/gl.h", true},
        {"// #include \"vault/DepositMachine.h\"", std::nullopt, false},
        {"#pragma once", std::nullopt, false},
        {"#define INCLUDE \"x.h\"", std::nullopt, false},
        {"#include MACRO_HEADER", std::nullopt, false},
        {"const char* text = \"#include \\\"a.h\\\"\";", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<IncludeDirective> directive = ParseInclude(c.line);
        // ASSERT leaves the test on a mismatch, so past this point both optionals are filled or
        // both are empty, and testing `directive` alone is enough before reading *c.header.
        ASSERT_EQ(directive.has_value(), c.header.has_value());
        if (directive) {
            EXPECT_EQ(directive->header, *c.header);
            EXPECT_EQ(directive->angled, c.angled);
        }
    }
}

TEST(Layering, APathBelongsToTheDeepestLayerFolderHoldingIt) {
    struct Case {
        const char* path;
        const char* layer;
    };
    // The last three are near misses: a folder that merely begins like a layer, a file in screens/
    // beside its two layers, and a file directly in the root.
    const Case cases[] = {
        {"engine/core/Component.h", "engine"},
        {"screens/hud/VelmoraHUD.h", "screens/hud"},
        {"screens/menu/MainMenu.h", "screens/menu"},
        {"scenes/vault/GameSceneController.h", "scenes"},
        {"tools/kinds/Vacuum.h", "tools"},
        {"toolsets/Vacuum.h", "no layer"},
        {"screens/Screen.h", "no layer"},
        {"Velmora.h", "no layer"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayerName(LayerOf(c.path)), c.layer) << c.path;
    }
}

TEST(Layering, ThePlatformLibrariesAreKnownByTheirHeaders) {
    for (const char* header : {"SDL.h", "SDL2/SDL_events.h", "epoxy/gl.h", "GL/gl.h", "btBulletDynamicsCommon.h",
                               "LinearMath/btVector3.h", "BulletCollision/CollisionShapes/btBoxShape.h", "AL/al.h"}) {
        EXPECT_TRUE(IsPlatformHeader(header)) << header;
    }
    // "bitset" and "algorithm" guard the short prefixes: neither starts with "bt" or, case and
    // slash included, with "AL/".
    for (const char* header : {"glm/vec3.hpp", "nlohmann/json.hpp", "algorithm", "bitset", "gtest/gtest.h"}) {
        EXPECT_FALSE(IsPlatformHeader(header)) << header;
    }
}

TEST(Layering, EverySourceFileBelongsToALayerAndEveryLayerHasSources) {
    std::array<std::size_t, Layers.size()> files{};
    for (const ScannedSource& source : Sources()) {
        const std::optional<std::size_t> layer = LayerOf(source.path);
        EXPECT_TRUE(layer.has_value()) << "src/" << source.path << " lies in no layer";
        if (layer) {
            ++files[*layer];
        }
    }
    // A layer without files points to a misspelt or abandoned entry in Layers, which would
    // otherwise go unnoticed.
    for (std::size_t i = 0; i < Layers.size(); ++i) {
        EXPECT_GT(files[i], 0u) << "no source file in src/" << Layers[i];
    }
}

TEST(Layering, NoFileIncludesAHeaderFromALayerAboveItsOwn) {
    std::size_t read = 0;
    std::vector<std::string> violations;
    for (const ScannedSource& source : Sources()) {
        const std::optional<std::size_t> own = LayerOf(source.path);
        for (const IncludeDirective& include : source.includes) {
            // Angled headers name libraries, which have no layer; the platform library test looks
            // at those.
            if (include.angled) {
                continue;
            }
            ++read;
            const std::optional<std::size_t> layer = LayerOf(include.header);
            // A quoted header must resolve to a layer, so one written relative to its own file,
            // such as "Vacuum.h", is reported even when it exists. Otherwise the indices decide:
            // tools is 6, so it may include coins (2) but not vault (7).
            if (!layer || (own && *layer > *own)) {
                violations.push_back(Where(source, include) + " (" + LayerName(own) + ") includes \"" + include.header +
                                     "\" (" + LayerName(layer) + ")");
            }
        }
    }
    // Without a minimum, a wrong root or a parser that finds nothing would leave the violation
    // list empty and the test green.
    EXPECT_GT(read, 1000u) << "the scan of " << VELMORA_SOURCE_ROOT << " found too few includes";
    for (const std::string& violation : violations) {
        ADD_FAILURE() << violation;
    }
}

TEST(Layering, OnlyTheEngineIncludesThePlatformLibraries) {
    std::vector<std::string> violations;
    for (const ScannedSource& source : Sources()) {
        if (InEngine(source.path)) {
            continue;
        }
        for (const IncludeDirective& include : source.includes) {
            // A platform header in quotes is not looked for here: "SDL.h" lies in no layer, so the
            // layer test above already reports it.
            if (include.angled && IsPlatformHeader(include.header)) {
                violations.push_back(Where(source, include) + " includes <" + include.header + ">");
            }
        }
    }
    for (const std::string& violation : violations) {
        ADD_FAILURE() << violation;
    }
}

} // namespace
} // namespace velmora::test
