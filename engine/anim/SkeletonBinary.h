#pragma once
// The compact form of a skeleton description (`<n>.skb` beside the JSON):
// what the JSON says once it is read — regions, parts, the setup pose and
// every clip, regions already resolved to their index, alphas already held
// to 0..1, repeated regions and clips already dropped — as little-endian
// numbers one after the other, so reading it costs little more than copying
// it. animgen writes one from every skeleton's JSON at build time (the JSON
// read back through SkeletonData::parse, so both forms give the same data)
// and the game reads it in the JSON's place. A file that is cut short or
// runs on past its end, of another version, or whose values break the rules
// a description keeps (an empty or repeated part name, a clip that is not
// longer than zero, keys out of time order, a region or count that is out of
// range) is refused whole, with a log line naming it, as a damaged JSON
// description is. Stateless.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "anim/SkeletonData.h"

namespace eng {

class SkeletonBinary {
public:
    // The first bytes of every file, and the version written after them.
    static constexpr std::string_view kMagic = "BQSK";
    static constexpr uint32_t kVersion = 1;

    // The compact form of the data.
    static std::string write(const SkeletonData& data);
    // Builds the data from compact bytes and the atlas text (the paths name
    // them in log lines; the atlas path also gives its texture's folder);
    // null, logged, when either is damaged.
    static std::shared_ptr<const SkeletonData> read(std::string_view atlasText, const std::string& atlasPath,
                                                    std::string_view bytes, const std::string& path);
};

}  // namespace eng
