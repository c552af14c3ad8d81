// What the archive layer tells as a run goes: the line of each lump as the
// walk comes to it, and how each step ended. The archive layer prints
// nothing itself; the front end hands it an archive_progress that says these
// on its console (console/console_progress).
#pragma once

#include <cstdint>

#include "archive/status.h"

namespace zuk {

class archive_progress {
  public:
    // The palette block of a MAS lump (or of the palette file) is read.
    virtual void reading_mas(std::int32_t size) = 0;
    // The first MAS lump is found: its palette is the old palette.
    virtual void reading_old_palette() = 0;
    // A lump before the first MAS lump is passed over.
    virtual void skipping(const char* name, std::int32_t size) = 0;
    // The rewrite comes to a lump of each kind.
    virtual void translating_mas(std::int32_t size) = 0;
    virtual void translating_mxs_til(std::int32_t size) = 0;
    virtual void translating_pal(std::int32_t size) = 0;
    virtual void copying(const char* name, std::int32_t size) = 0;
    // A lump's size field reads below 0 (2^31 or more as unsigned): the lump
    // is taken as empty, as zukremap takes it, and its data walked as
    // further lumps; false when the run refuses such an archive.
    virtual bool negative_size(const char* name, std::int32_t size) = 0;
    // A step ended with `result`: true for ok, archive_end and done;
    // otherwise the fault is told, naming what `site` names, and false.
    virtual bool ended(status result, const fault_site& site) = 0;

  protected:
    ~archive_progress() = default;
};

}  // namespace zuk
