/*
 * Compares two skeletons through gtest checks, walking regions, setup pose and clips by index and
 * handing each pose to one shared helper. Pose numbers and key times are held to exact equality,
 * so values that are merely close count as different. A differing field is reported and the walk
 * goes on, while a differing list length ends it.
 */
#pragma once
// Whether two skeletons hold the same data, field by field (the region
// pictures by their rectangle and texture): how the compact form is held to
// the JSON it was made from.

#include <gtest/gtest.h>

#include <string>

#include "anim/SkeletonData.h"

namespace animfixture {

inline void expectSamePose(const eng::SkeletonData::Pose& a, const eng::SkeletonData::Pose& b,
                           const std::string& where) {
    EXPECT_EQ(a.x, b.x) << where;
    EXPECT_EQ(a.y, b.y) << where;
    EXPECT_EQ(a.rotation, b.rotation) << where;
    EXPECT_EQ(a.scaleX, b.scaleX) << where;
    EXPECT_EQ(a.scaleY, b.scaleY) << where;
    EXPECT_EQ(a.alpha, b.alpha) << where;
    EXPECT_EQ(a.region, b.region) << where;
}

inline void expectSameSkeleton(const eng::SkeletonData& a, const eng::SkeletonData& b) {
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.bounds(), b.bounds());
    // The loop indexes b by a's count, so a shorter b would be read past its end. A failed ASSERT
    // returns from this function only; the calling test carries on.
    ASSERT_EQ(a.regions().size(), b.regions().size());
    for (size_t i = 0; i < a.regions().size(); ++i) {
        const auto &ra = a.regions()[i], &rb = b.regions()[i];
        EXPECT_EQ(ra.name, rb.name);
        EXPECT_EQ(ra.size, rb.size) << ra.name;
        EXPECT_EQ(ra.anchor, rb.anchor) << ra.name;
        // Both frames must be present or both absent, which is why testing ra.frame alone is
        // enough before dereferencing the two.
        ASSERT_EQ(bool(ra.frame), bool(rb.frame)) << ra.name;
        if (ra.frame) {
            EXPECT_EQ(ra.frame->rect(), rb.frame->rect()) << ra.name;
            EXPECT_EQ(ra.frame->texture(), rb.frame->texture()) << ra.name;
        }
    }
    EXPECT_EQ(a.parts(), b.parts());
    ASSERT_EQ(a.setupPose().size(), b.setupPose().size());
    for (size_t i = 0; i < a.setupPose().size(); ++i)
        expectSamePose(a.setupPose()[i], b.setupPose()[i], "setup " + std::to_string(i));
    ASSERT_EQ(a.clips().size(), b.clips().size());
    for (size_t c = 0; c < a.clips().size(); ++c) {
        const auto &ca = a.clips()[c], &cb = b.clips()[c];
        EXPECT_EQ(ca.name, cb.name);
        EXPECT_EQ(ca.duration, cb.duration) << ca.name;
        ASSERT_EQ(ca.parts.size(), cb.parts.size()) << ca.name;
        for (size_t p = 0; p < ca.parts.size(); ++p) {
            ASSERT_EQ(ca.parts[p].size(), cb.parts[p].size()) << ca.name << " part " << p;
            for (size_t k = 0; k < ca.parts[p].size(); ++k) {
                // Gives a failed key its place, such as "stand_ part 0 key 1".
                const std::string where = ca.name + " part " + std::to_string(p) + " key " + std::to_string(k);
                EXPECT_EQ(ca.parts[p][k].time, cb.parts[p][k].time) << where;
                EXPECT_EQ(ca.parts[p][k].setsRegion, cb.parts[p][k].setsRegion) << where;
                expectSamePose(ca.parts[p][k].pose, cb.parts[p][k].pose, where);
            }
        }
    }
}

}  // namespace animfixture
