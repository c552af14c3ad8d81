// How a step of a run ended: a read, a lump handler, a walk over an archive,
// the loading of a file. Every value but the first three is a fault, and
// console/faults holds its message.
#pragma once

namespace zuk {

enum class status {
    ok,
    archive_end,  // the input ended exactly where a new lump would begin
    done,         // a walk has what it came for and ends there

    // Damage in an archive.
    name_too_long,  // fifty name bytes without a NUL
    cut_short,      // the input ended inside a lump or a palette block
    too_small,      // a lump's size field is too small for its kind
    negative_size,  // a lump's size field reads below 0, and the run refuses it

    // The files of the run.
    cannot_open_mas_file,
    cannot_read_mas_file,
    mas_file_is_gimp,  // the palette file is a GIMP palette
    mas_file_is_jasc,  // the palette file is a JASC-PAL palette
    mas_file_is_png,   // the palette file is a PNG image
    mas_file_too_short,
    mas_file_not_six_bit,  // a colour of the palette file has a value above 63
    cannot_open_input_file,
    input_not_regular,   // the input archive is a pipe, a FIFO, a device
    read_error,          // a read of the input archive failed, not at its end
    no_master_palette,   // the archive holds no MAS lump
    input_is_output,     // the input archive and the output are one file
    mas_file_is_output,  // the palette file and the output are one file
    output_is_console,   // the output is standard output
    cannot_open_output_file,
    write_error,          // a write, flush or close of the output failed
    input_is_console,     // standard output is the input archive (>>): said on standard error
    mas_file_is_console,  // standard output is the palette file
    mas_file_is_input,    // the palette file is the input archive
};

// What a message names: the files of the run and the lump at fault.
struct fault_site {
    const char* input = nullptr;    // the archive read
    const char* palette = nullptr;  // the palette file
    const char* output = nullptr;   // the file written
    const char* lump = nullptr;     // the upper-cased name of the lump being read
    int number = 0;                 // the colour at fault, or the lump's size
    int error = 0;                  // the system's reason, errno's value, or 0
};

}  // namespace zuk
