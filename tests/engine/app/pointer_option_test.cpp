// The pointer the person starts with comes from the command line: a mouse
// unless told, a touch screen with --pointer touch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/AppShell.h"
#include "engine/app/CommandLine.h"
#include "engine/core/PointerDevice.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Harness.h"

namespace {

using engine::PointerDevice;

engine::CommandLine Parse(std::vector<const char*> args) {
    // Puts a program name first, as in a real argv. The vector is a copy, so the caller's case
    // stays unchanged.
    args.insert(args.begin(), "program");
    return engine::CommandLine::Parse(static_cast<int>(args.size()), args.data(), {}, {});
}

TEST(PointerOption, TheRuntimeStartsWithThePointerTheCommandLineNames) {
    struct Case {
        std::vector<const char*> args;
        PointerDevice device;
        bool refused;
    };
    // The last case shows that a refused value leaves the mouse in place besides reporting an
    // error.
    const Case cases[] = {
        {{}, PointerDevice::Mouse, false},
        {{"--pointer", "touch"}, PointerDevice::Touch, false},
        {{"--pointer", "mouse"}, PointerDevice::Mouse, false},
        {{"--pointer", "pen"}, PointerDevice::Mouse, true},
    };
    for (const Case& c : cases) {
        // The first case has no arguments, and back() on an empty vector is undefined, so it gets
        // its own label.
        SCOPED_TRACE(c.args.empty() ? "(none)" : std::string(c.args.back()));
        engine::CommandLine cl = Parse(c.args);
        EXPECT_EQ(!cl.errors.empty(), c.refused);
        if (c.refused) {
            EXPECT_NE(cl.errors.front().find("mouse or touch"), std::string::npos);
        }
        // The device is checked on two routes: the options built from the command line, and a
        // runtime started with the parsed pointer.
        EXPECT_EQ(engine::OptionsFrom({}, cl).pointerDevice, c.device);
        engine::testing::HarnessOptions options;
        options.pointerDevice = cl.pointer;
        engine::testing::Harness h(options);
        EXPECT_EQ(h.rt().app().pointerDevice(), c.device);
    }
}

}  // namespace
