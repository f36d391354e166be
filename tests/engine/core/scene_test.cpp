// Scenes: loading at the end of the frame, surviving objects, unknown names,
// and folder templates from code and from files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL_keycode.h>

#include <fstream>

#include "engine/testing/Harness.h"

namespace {

using engine::GameObject;
using engine::testing::Harness;

// LoadScene outside a frame builds at once, which is why sceneObject can be found right after it.
// The reload asked for inside Update is held back, and the build count goes from 1 to 2.
TEST(SceneTest, LoadingDestroysAllButSurvivorsAtTheEndOfTheFrame) {
    Harness h;
    int builds = 0;
    h.rt().scenes().Register("A", [&builds](engine::Runtime& rt) {
        ++builds;
        rt.CreateObject("sceneObject");
    });
    h.rt().scenes().LoadScene("A");
    EXPECT_EQ(h.rt().scenes().activeSceneName(), "A");
    GameObject& keeper = h.Create("keeper");
    h.Create("child", &keeper);
    h.rt().DontDestroyOnLoad(keeper);
    // A Ref turns false when its object is destroyed, so it can still be tested after the reload,
    // where a plain pointer would dangle.
    engine::Ref<GameObject> sceneObject(h.rt().Find("sceneObject"));
    ASSERT_TRUE(sceneObject);

    // Sits on the surviving keeper, so it is still updated after the reload. Without the done flag
    // it would ask for another reload in each frame.
    struct Loader : engine::Component {
        void Update() override {
            if (!done) runtime().scenes().ReloadActiveScene();
            done = true;
            EXPECT_TRUE(runtime().Find("sceneObject")) << "the load waits for the end of the frame";
        }
        bool done = false;
    };
    keeper.AddComponent<Loader>();
    h.Frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(sceneObject) << "the old scene's object is gone";
    EXPECT_NE(h.rt().Find("sceneObject"), nullptr) << "the new scene's object exists";
    EXPECT_NE(h.rt().Find("keeper"), nullptr);
    EXPECT_NE(h.rt().Find("child"), nullptr) << "children of a survivor survive";
}

// The failed load leaves both the active name and the objects of scene A in place, even after a
// frame has ended.
TEST(SceneTest, UnknownSceneIsLoggedAndIgnored) {
    Harness h;
    h.rt().scenes().Register("A", [](engine::Runtime& rt) { rt.CreateObject("a"); });
    h.rt().scenes().LoadScene("A");
    h.rt().scenes().LoadScene("Nowhere");
    h.Frames(1);
    EXPECT_EQ(h.rt().scenes().activeSceneName(), "A");
    EXPECT_TRUE(h.LogContains("Nowhere"));
    EXPECT_NE(h.rt().Find("a"), nullptr);
}

// The files are written in the order b, broken, a, and the template from code is added last, so
// the expected a, ab, b can come neither from creation order nor from listing files before code.
TEST(ResourcesTest, FolderTemplatesComeSortedFromCodeAndFilesAndBrokenFilesAreSkipped) {
    const auto root = std::filesystem::temp_directory_path() / ("zb-res-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Things");
    std::ofstream(root / "Things" / "b.txt") << "B";
    // Creates an empty file: getline fails on it and the loader returns nullopt, which leaves
    // three templates out of four sources.
    std::ofstream(root / "Things" / "broken.txt") << "";
    std::ofstream(root / "Things" / "a.txt") << "A";
    Harness h({.assetRoot = root});
    auto& res = h.rt().resources();
    res.RegisterFolderLoader("Things", ".txt", [](const std::filesystem::path& p) -> std::optional<engine::Template> {
        std::ifstream in(p);
        std::string content;
        if (!std::getline(in, content) || content.empty()) return std::nullopt;
        engine::Template t;
        t.name = p.stem().string();
        t.fields["content"] = content;
        return t;
    });
    engine::Template fromCode;
    fromCode.name = "ab";
    res.RegisterTemplate("Things", fromCode);
    const auto all = res.LoadAll("Things");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->name, "a");
    EXPECT_EQ(all[1]->name, "ab");
    EXPECT_EQ(all[2]->name, "b");
    EXPECT_EQ(all[2]->fields["content"], "B");
    EXPECT_TRUE(h.LogContains("broken.txt"));
    // A folder with no loader and no templates gives an empty list.
    EXPECT_EQ(res.LoadAll("Missing").size(), 0u);
    std::filesystem::remove_all(root);
}

// Whole-number ranges leave out their upper end, so Range(3, 5) gives 3 or 4, while the float
// range may reach both ends.
TEST(RandomTest, SeededSourcesRepeatAndRangesKeepTheirEnds) {
    Harness a({.seed = 7}), b({.seed = 7});
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.rt().random().Shared().Range(0, 10), b.rt().random().Shared().Range(0, 10));
    }
    auto& r = a.rt().random().Shared();
    for (int i = 0; i < 1000; ++i) {
        const int v = r.Range(3, 5);
        EXPECT_TRUE(v == 3 || v == 4);
        const float f = r.Range(-1.f, 1.f);
        EXPECT_TRUE(f >= -1.f && f <= 1.f);
        EXPECT_LE(r.InsideUnitSphere().Length(), 1.f);
    }
    // Equal ends return that value, although the upper end is otherwise left out.
    EXPECT_EQ(r.Range(5, 5), 5);
    // By now a has drawn far more from its shared source than b, yet the new generators agree:
    // their seed does not depend on how much was drawn from Shared.
    EXPECT_EQ(a.rt().random().MakeGenerator().Range(0, 1000000), b.rt().random().MakeGenerator().Range(0, 1000000));
}

TEST(AppTest, BackKeyIsDownForExactlyOneFrame) {
    Harness h;
    struct Watch : engine::Component {
        int seen = 0;
        void Update() override { seen += runtime().input().BackKeyDown() ? 1 : 0; }
    };
    Watch& w = h.Create("w").AddComponent<Watch>();
    // One press is followed by three frames; a key that stayed down would be counted more than
    // once.
    h.PressKey(SDLK_ESCAPE);
    h.Frames(3);
    EXPECT_EQ(w.seen, 1);
}

}  // namespace
