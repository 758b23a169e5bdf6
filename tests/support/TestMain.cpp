// Every test process gets data and config folders of its own, so cases that CTest runs in parallel
// never see each other's saves or preferences, and no user's files are touched.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    velmora::test::TempDir scratch;
    setenv("VELMORA_DATA_DIR", (scratch / "data").c_str(), 1);
    setenv("VELMORA_CONFIG_DIR", (scratch / "config").c_str(), 1);
    setenv("VELMORA_HEADLESS", "1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
