// The single translation unit that compiles the header-only stb libraries.
// The rectangle packer goes first so stb_truetype uses it instead of its own stub.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
