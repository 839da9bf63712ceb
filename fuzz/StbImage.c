/* Debian ships stb_image prebuilt, without sanitizer or coverage instrumentation. The image fuzzer
   builds the implementation from the same header instead, so libFuzzer sees inside the decoders
   and the sanitizers check them; the program's own definitions take precedence over the shared
   library's. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
