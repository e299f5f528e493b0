#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"

using namespace engine;

namespace {
struct Recorder : Cloneable<Recorder> {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Say(const char* what) const { if (log) log->push_back(id + ":" + what); }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};
}  // namespace

TEST(Scene, LifeCycleOrder)
{
    std::vector<std::string> log;
    Scene scene;
    auto* go = scene.CreateGameObject("a");
    auto* r = go->AddComponent<Recorder>();
    r->log = &log;  // Awake and OnEnable ran inside AddComponent, before the log was set
    r->id = "a";
    scene.RunPendingStarts();
    scene.RunUpdate();
    go->SetActive(false);
    go->SetActive(true);
    scene.Destroy(go);
    scene.RunUpdate();  // skipped once destruction is asked for, but still alive until the frame ends
    EXPECT_TRUE(r->IsAlive());
    scene.FlushDestroyed();
    std::vector<std::string> want{"a:Start", "a:Update", "a:OnDisable", "a:OnEnable", "a:OnDisable", "a:OnDestroy"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(Scene, AwakeWaitsForActivationThroughTheHierarchy)
{
    std::vector<std::string> log;
    Scene scene;
    auto* parent = scene.CreateGameObject("p");
    parent->SetActive(false);
    auto* child = scene.CreateGameObject("c", parent);
    auto* r = child->AddComponent<Recorder>();
    r->log = &log;
    r->id = "c";
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), r);
    parent->SetActive(false);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(true), r);
}

TEST(Scene, DestroyingAParentDestroysChildrenAndExpiresRefs)
{
    Scene scene;
    auto* parent = scene.CreateGameObject("p");
    auto* child = scene.CreateGameObject("c", parent);
    auto* r = child->AddComponent<Recorder>();
    WeakRef<Recorder> ref(r);
    scene.Destroy(parent);
    EXPECT_TRUE(ref);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr) << "a destroyed object is not found";
    scene.FlushDestroyed();
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(Scene, ObjectsAddedDuringUpdateWaitForTheNextFrame)
{
    struct Spawner : Component {
        int updates = 0;
        void Update() override
        {
            ++updates;
            if (updates == 1) gameObject()->scene()->CreateGameObject("late")->AddComponent<Spawner>();
        }
    };
    Scene scene;
    auto* s = scene.CreateGameObject("s")->AddComponent<Spawner>();
    scene.RunPendingStarts();
    scene.RunUpdate();
    auto all = scene.FindObjectsOfType<Spawner>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->updates, 0);
    scene.RunPendingStarts();
    scene.RunUpdate();
    EXPECT_EQ(s->updates, 2);
    EXPECT_EQ(all[1]->updates, 1);
}

TEST(Transform, WorldAndLocalPoses)
{
    Scene scene;
    auto* p = scene.CreateGameObject("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetRotation(Quat::Euler(0, 90, 0));
    p->transform().SetLocalScale({2, 2, 2});
    auto* c = scene.CreateGameObject("c", p);
    c->transform().SetLocalPosition({0, 0, 1});
    Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 12, 1e-4);  // +z rotated 90° about y is +x, scaled by 2
    EXPECT_NEAR(w.z, 0, 1e-4);
    c->transform().SetParent(nullptr, true);
    EXPECT_NEAR(c->transform().position().x, 12, 1e-4);
    EXPECT_NEAR(c->transform().localScale().x, 2, 1e-4);
    Vec3 e = Quat::Euler(30, 45, 60).EulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 60, 1e-3);
}

TEST(Scene, InstantiateCopiesHierarchyAndComponents)
{
    std::vector<std::string> log;
    Scene scene;
    auto* tmpl = scene.CreateGameObject("Apple");
    tmpl->SetTag("Fruit");
    tmpl->SetLayer(9);
    tmpl->SetActive(false);
    auto* r = tmpl->AddComponent<Recorder>();
    r->id = "copy";
    r->log = &log;
    scene.CreateGameObject("Leaf", tmpl);
    auto* copy = scene.Instantiate(*tmpl);
    EXPECT_EQ(copy->name(), "Apple");
    EXPECT_EQ(copy->tag(), "Fruit");
    EXPECT_EQ(copy->layer(), 9);
    EXPECT_FALSE(copy->activeSelf());
    ASSERT_EQ(copy->transform().childCount(), 1);
    EXPECT_EQ(copy->transform().GetChild(0)->gameObject()->name(), "Leaf");
    EXPECT_TRUE(log.empty());
    copy->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"copy:Awake", "copy:OnEnable"}));
    EXPECT_NE(copy->GetComponent<Recorder>(), r);
}

namespace {
// Frame hooks: each type says which it has, so the walks can pass over the others.
struct HookLog {
    static std::vector<std::string>& Get()
    {
        static std::vector<std::string> log;
        return log;
    }
};
struct Quiet : Cloneable<Quiet> {};
struct Fixed : Cloneable<Fixed> {
    void FixedUpdate() override { HookLog::Get().push_back(name() + ":Fixed"); }
};
struct Every : Cloneable<Every> {
    void FixedUpdate() override { HookLog::Get().push_back(name() + ":Fixed"); }
    void Update() override { HookLog::Get().push_back(name() + ":Update"); }
    void LateUpdate() override { HookLog::Get().push_back(name() + ":Late"); }
};
struct UpdateBase : Component {
    void Update() override { HookLog::Get().push_back(name() + ":Update"); }
};
// Inherits its Update from a class between it and Component.
struct Inherited : Cloneable<Inherited, UpdateBase> {};
// A hook that cannot be looked at from outside counts as there.
class Hidden : public Cloneable<Hidden> {
    void LateUpdate() override { HookLog::Get().push_back(name() + ":Late"); }
};

std::vector<std::string> Frame(Scene& scene)
{
    HookLog::Get().clear();
    scene.RunPendingStarts();
    scene.RunFixedUpdate();
    scene.RunUpdate();
    scene.RunLateUpdate();
    scene.FlushDestroyed();
    return HookLog::Get();
}
}  // namespace

TEST(Scene, FrameHooksAreKnownPerType)
{
    EXPECT_EQ(Component::HooksOf<Quiet>(), 0);
    EXPECT_EQ(Component::HooksOf<Fixed>(), Component::kFixedUpdate);
    EXPECT_EQ(Component::HooksOf<Every>(), Component::kAllHooks);
    EXPECT_EQ(Component::HooksOf<Inherited>(), Component::kUpdate);
    EXPECT_EQ(Component::HooksOf<Hidden>(), Component::kLateUpdate);
}

TEST(Scene, FrameHooksRunInObjectOrderWhateverIsAddedOrDestroyed)
{
    Scene scene;
    GameObject* a = scene.CreateGameObject("a");
    a->AddComponent<Quiet>();
    GameObject* b = scene.CreateGameObject("b");
    b->AddComponent<Fixed>();
    b->AddComponent<Inherited>();
    GameObject* c = scene.CreateGameObject("c");
    c->AddComponent<Quiet>();
    GameObject* d = scene.CreateGameObject("d");
    d->AddComponent<Hidden>();
    d->AddComponent<Every>();
    EXPECT_EQ(Frame(scene), (std::vector<std::string>{"b:Fixed", "d:Fixed", "b:Update", "d:Update", "d:Late", "d:Late"}));

    // Hooks joining objects that had none, in the middle of the order; a copy of a template with
    // hooks; a switched-off object; a destroyed one (freed at the end of the frame).
    a->AddComponent<Every>();
    c->AddComponent<Inherited>();
    GameObject* tmpl = scene.CreateGameObject("e");
    tmpl->SetActive(false);
    tmpl->AddComponent<Inherited>();
    tmpl->AddComponent<Quiet>();
    scene.Instantiate(*tmpl)->SetActive(true);
    b->SetActive(false);
    scene.Destroy(d);
    EXPECT_EQ(Frame(scene), (std::vector<std::string>{"a:Fixed", "a:Update", "c:Update", "e:Update", "a:Late"}));

    b->SetActive(true);
    EXPECT_EQ(Frame(scene), (std::vector<std::string>{"a:Fixed", "b:Fixed", "a:Update", "b:Update", "c:Update",
                                                      "e:Update", "a:Late"}));
}

TEST(Scene, ComponentsAddedByAHookWaitForTheirStartAndKeepTheOrder)
{
    struct Adder : Component {
        GameObject* target = nullptr;
        void Update() override
        {
            HookLog::Get().push_back(name() + ":Update");
            if (target) target->AddComponent<Every>();
            target = nullptr;
        }
    };
    Scene scene;
    GameObject* first = scene.CreateGameObject("first");
    first->AddComponent<Quiet>();
    GameObject* second = scene.CreateGameObject("second");
    second->AddComponent<Adder>()->target = first;
    EXPECT_EQ(Frame(scene), (std::vector<std::string>{"second:Update"}));
    EXPECT_EQ(Frame(scene), (std::vector<std::string>{"first:Fixed", "first:Update", "second:Update", "first:Late"}));
}
