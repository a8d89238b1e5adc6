// Structural changes from inside every kind of call-back at once: timers,
// action call-backs and tasks remove, re-add, reparent and clean up random
// nodes of a live tree. Under the sanitizers this shows that no node dies
// while a call on it runs; afterwards the tree is consistent and every
// node is gone once released.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "harness/Harness.h"
#include "scene/CallFunc.h"
#include "scene/DelayTime.h"
#include "scene/MoveTo.h"
#include "scene/RepeatForever.h"
#include "scene/Sequence.h"

using eng::Harness;
using eng::Node;
using eng::RefPtr;

namespace {

// Every node's parent lists it, and a node runs exactly when its parent does.
void expectConsistent(const Node* n, bool parentRunning) {
    EXPECT_EQ(n->isRunning(), parentRunning);
    for (const auto& c : n->children()) {
        EXPECT_EQ(c->parent(), n);
        expectConsistent(c.get(), n->isRunning());
    }
}

TEST(StructuralChurn, RandomChangesFromCallBacksKeepTheTreeSound) {
    int64_t baseline = Node::liveCount();
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
      {
        eng::HarnessOptions o;
        o.seed = seed;
        Harness h(o);
        eng::Random& rnd = h.random();
        int mutations = 0;
        auto pick = [&]() -> Node* {
            // Only nodes still in the running tree are touched.
            std::vector<Node*> live;
            std::function<void(Node*)> walk = [&](Node* n) {
                live.push_back(n);
                for (auto& c : n->children()) walk(c.get());
            };
            walk(h.scene());
            return live[static_cast<size_t>(rnd.next31()) % live.size()];
        };
        std::function<void(Node*)> mutate = [&](Node* self) {
            ++mutations;
            Node* a = pick();
            Node* b = pick();
            switch (rnd.next31() % 7) {
                case 0:
                    if (a != h.scene()) a->removeFromParent(true);
                    break;
                case 1:
                    if (a != h.scene()) a->removeFromParent(false);
                    break;
                case 2: {
                    auto fresh = Node::create();
                    fresh->schedule("t", 0.05 * (1 + rnd.next31() % 5), [&mutate, f = fresh.get()](float) { mutate(f); });
                    fresh->runAction(eng::RepeatForever::create(eng::Sequence::create(
                        {eng::DelayTime::create(0.03), eng::CallFunc::create([&mutate](Node* n) { mutate(n); })})));
                    a->addChild(fresh, static_cast<int>(rnd.next31() % 5) - 2);
                    break;
                }
                case 3: {
                    // Reparent b under a unless that would make a cycle.
                    bool cycle = false;
                    for (Node* n = a; n; n = n->parent()) cycle |= n == b;
                    if (!cycle && b != h.scene()) {
                        RefPtr<Node> keep(b);
                        b->removeFromParent(false);
                        a->addChild(keep);
                    }
                    break;
                }
                case 4:
                    a->stopAllActions();
                    break;
                case 5:
                    a->unscheduleAll();
                    break;
                default:
                    a->setZOrder(static_cast<int>(rnd.next31() % 5));
                    break;
            }
            if (rnd.next31() % 4 == 0) h.director().taskQueue().post([&] { mutate(nullptr); });
            (void)self;
        };
        auto spawn = [&] {
            auto n = Node::create();
            n->schedule("t", 0.1, [&mutate, p = n.get()](float) { mutate(p); });
            n->runAction(eng::RepeatForever::create(eng::Sequence::create(
                {eng::MoveTo::create(0.07, {1, 1}), eng::CallFunc::create([&mutate](Node* p) { mutate(p); })})));
            h.scene()->addChild(n);
        };
        for (int f = 0; f < 600; ++f) {
            while (h.scene()->children().size() < 15) spawn();  // keep the churn fed
            h.frame(1.0 / 60);
            if (f % 50 == 0) expectConsistent(h.scene(), true);
        }
        expectConsistent(h.scene(), true);
        EXPECT_GT(mutations, 1000) << "the churn kept going (seed " << seed << ")";
        // Orderly end while the call-backs above still exist: the last tasks run once more.
        h.director().shutdown();
        EXPECT_EQ(h.scene(), nullptr);
      }
      EXPECT_EQ(Node::liveCount(), baseline) << "seed " << seed;
    }
}

}  // namespace
