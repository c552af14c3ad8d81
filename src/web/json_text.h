// The page's answers as JSON text, written in order: objects, arrays,
// strings, numbers and booleans. A string is taken as bytes: valid UTF-8 is
// kept, and any other byte (a name from an archive in an older encoding, a
// control byte) is written as the character of that number, escaped, so
// that the text is always valid JSON.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zuk {

class json_text {
  public:
    json_text& begin_object();
    json_text& end_object();
    json_text& begin_array();
    json_text& end_array();
    // The name of the next member of an object.
    json_text& key(std::string_view name);
    json_text& string(std::string_view bytes);
    json_text& number(std::int64_t value);
    // With `decimals` digits after the point.
    json_text& number(double value, int decimals);
    json_text& boolean(bool value);
    json_text& null();

    const std::string& text() const { return text_; }

  private:
    // The comma before each value of an object or array but its first.
    void separate();
    json_text& open(char bracket);
    json_text& close(char bracket);

    std::string text_;
    std::vector<bool> empty_;  // for each open object or array, whether it holds nothing yet
    bool after_key_ = false;
};

}  // namespace zuk
