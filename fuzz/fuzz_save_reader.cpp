// Feeds arbitrary bytes to the save-file reader. It must never crash, hang or
// allocate without bound; whatever it accepts must survive an encode and a
// second decode unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "state/save/SaveCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const zb::SaveResult<zb::DatosAGuardar> decoded = zb::DecodeSave(std::span(data, size));
    if (!decoded.ok()) {
        return 0;
    }
    const std::vector<uint8_t> encoded = zb::EncodeSave(decoded.value());
    const zb::SaveResult<zb::DatosAGuardar> again = zb::DecodeSave(encoded);
    if (!again.ok()) {
        std::fprintf(stderr, "re-encoded save does not decode: %s\n", again.error().c_str());
        std::abort();
    }
    if (!(again.value() == decoded.value())) {
        std::fprintf(stderr, "re-encoded save decodes to different contents\n");
        std::abort();
    }
    // The writer's own output is canonical: encoding it again changes nothing.
    if (zb::EncodeSave(again.value()) != encoded) {
        std::fprintf(stderr, "encoding is not stable\n");
        std::abort();
    }
    return 0;
}
