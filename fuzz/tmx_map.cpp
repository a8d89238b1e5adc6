// Fuzzes the tiled-map reader and the walk the battle field makes over its
// place layers.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "map/TmxMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const eng::TmxMap map = eng::TmxMap::parse(xml, "map/bgplay.tmx");
    volatile uint64_t sum = static_cast<uint64_t>(map.contentSize().width + map.contentSize().height);
    for (const eng::TmxLayer& layer : map.layers()) {
        // Every cell, and one beyond each edge, as a look-up by place would.
        for (int row = -1; row <= layer.height() && row <= 64; ++row)
            for (int column = -1; column <= layer.width() && column <= 64; ++column) sum += layer.gid(column, row);
    }
    for (const char* name : {"Place1", "Place2"})
        if (const eng::TmxLayer* l = map.layer(name)) sum += static_cast<uint64_t>(l->width());
    (void)sum;
    return 0;
}
