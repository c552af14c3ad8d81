/* libimagequant onto a fixed palette, for bench/fit.sh alone: every colour
 * of the palette fixed, so that the palette is exactly those, and the
 * picture remapped with its dither at full level. Built by bench/fit.sh
 * against Debian's libimagequant-dev (GPL): a bench program, never linked
 * into the tools.
 *
 *   quant_remap IN.rgba WIDTH HEIGHT PALETTE.rgb OUT.rgb
 *
 * IN.rgba is WIDTH x HEIGHT pixels of four bytes; PALETTE.rgb the colours,
 * three bytes each; OUT.rgb the remapped pixels, three bytes each. */
#include <libimagequant.h>
#include <stdio.h>
#include <stdlib.h>

static unsigned char *read_all(const char *path, long *size) {
    FILE *f = fopen(path, "rb");
    if (!f) return NULL;
    fseek(f, 0, SEEK_END);
    *size = ftell(f);
    fseek(f, 0, SEEK_SET);
    unsigned char *data = malloc((size_t)*size + 1);
    if (data && fread(data, 1, (size_t)*size, f) != (size_t)*size) {
        free(data);
        data = NULL;
    }
    fclose(f);
    return data;
}

int main(int argc, char **argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: quant_remap IN.rgba WIDTH HEIGHT PALETTE.rgb OUT.rgb\n");
        return 2;
    }
    const int width = atoi(argv[2]), height = atoi(argv[3]);
    long in_size = 0, palette_size = 0;
    unsigned char *rgba = read_all(argv[1], &in_size);
    unsigned char *colours = read_all(argv[4], &palette_size);
    const int count = (int)(palette_size / 3);
    if (!rgba || !colours || in_size != 4L * width * height || count < 2 || count > 256) return 1;
    liq_attr *attr = liq_attr_create();
    liq_set_max_colors(attr, count);
    liq_image *image = liq_image_create_rgba(attr, rgba, width, height, 0);
    for (int i = 0; i < count; ++i) {
        const liq_color c = {colours[3 * i], colours[3 * i + 1], colours[3 * i + 2], 255};
        liq_image_add_fixed_color(image, c);
    }
    liq_result *result = NULL;
    if (liq_image_quantize(image, attr, &result) != LIQ_OK) return 1;
    liq_set_dithering_level(result, 1.0f);
    unsigned char *indices = malloc((size_t)width * (size_t)height);
    if (liq_write_remapped_image(result, image, indices, (size_t)width * (size_t)height) != LIQ_OK)
        return 1;
    const liq_palette *palette = liq_get_palette(result);
    FILE *out = fopen(argv[5], "wb");
    if (!out) return 1;
    for (long i = 0; i < (long)width * height; ++i) {
        const liq_color c = palette->entries[indices[i]];
        const unsigned char rgb[3] = {c.r, c.g, c.b};
        fwrite(rgb, 1, 3, out);
    }
    return fclose(out) == 0 ? 0 : 1;
}
