// Which GL drivers a window leaves for SDL's software renderer: Mesa's
// processor rasterizers only, never a GPU's driver.

#include <gtest/gtest.h>

#include "engine/app/SoftwareGl.h"

namespace {

TEST(SoftwareGlTest, OnlyMesasProcessorRasterizersAreSoftware) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-17-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Intel(R) Iris(R) Xe Graphics)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::IsSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

}  // namespace
