// A message as a value: its text, which stream it goes to and whether a
// quiet console leaves it out, and where in it each text from outside the
// program stands (a file name, a lump name, an option's text, a line of a
// file). Every function of console/messages and console/faults returns one;
// write_message (console/console.h) alone says it: it leaves it out on a
// quiet console, picks its stream and shows each text from outside escaped
// on a terminal.
//
// A message is made from a printf format and its values, each format
// checked against its values when the program is compiled, as printf's are.
// A text from outside is given as outside{text} to a plain %s, and so is a
// message made to be a part of another, its texts from outside kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zuk {

class message;

// Where a message goes, and whether a quiet console (zukpal's -q) leaves it out.
enum class message_kind {
    note,            // the console (zukpal's standard error); left out by -q
    fault,           // the console; always said: an ERROR: line, the usage
    data,            // the data console (standard output); left out by -q
    answer,          // the data console; always said: the version
    standard_error,  // standard error itself, whatever the console is: always said
};

// A text from outside the program, shown escaped on a terminal.
struct outside {
    const char* text;
    outside(const char* from) : text(from) {}
    outside(const std::string& from) : text(from.c_str()) {}
};

namespace message_formats {

// What a conversion of a format takes: an integer of a size (once
// promoted, as printf takes it), a floating-point number, or a text.
enum class value_kind { integer, floating, text, outside_text };
struct value_type {
    value_kind kind = value_kind::text;
    std::size_t size = 0;
};

template <typename T>
consteval value_type type_of() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, outside>) {
        return {value_kind::outside_text};
    } else if constexpr (std::is_same_v<U, message>) {
        return {value_kind::outside_text};
    } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<std::decay_t<U>, char*> ||
                         std::is_same_v<std::decay_t<U>, const char*>) {
        return {value_kind::text};
    } else if constexpr (std::is_floating_point_v<U>) {
        return {value_kind::floating};
    } else {
        static_assert(std::is_integral_v<U>, "no conversion takes this value");
        return {value_kind::integer, sizeof(U) < sizeof(int) ? sizeof(int) : sizeof(U)};
    }
}

// Called where a format does not fit its values: a call that no constant
// evaluation can make, so that the compiler says so.
void format_does_not_fit_its_values();

// Whether a conversion with the length modifier `length` ('L' for ll) and
// the letter `letter` takes a value of `type`.
consteval bool takes(char length, char letter, value_type type) {
    switch (letter) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X': {
            const std::size_t size = length == 'z'   ? sizeof(std::size_t)
                                     : length == 'l' ? sizeof(long)
                                     : length == 'L' ? sizeof(long long)
                                                     : sizeof(int);
            return type.kind == value_kind::integer && type.size == size;
        }
        case 'f':
        case 'g':
        case 'e':
            return length == 0 && type.kind == value_kind::floating;
        case 's':
            return length == 0 &&
                   (type.kind == value_kind::text || type.kind == value_kind::outside_text);
        default:
            return false;
    }
}

// One conversion of a format: where it starts and ends, its length
// modifier ('L' for ll) and its conversion; whether it has flags, a width or
// a precision.
struct conversion {
    std::size_t start = 0, end = 0;
    char length = 0, letter = 0;
    bool plain = true;
};

// The next conversion at or after `from` (never %%), or one with no letter when none is left.
constexpr conversion next_conversion(const char* format, std::size_t from) {
    conversion found;
    for (std::size_t i = from; format[i] != '\0'; ++i) {
        if (format[i] != '%') continue;
        if (format[i + 1] == '%') {
            ++i;
            continue;
        }
        found.start = i++;
        while (format[i] == '-' || format[i] == '+' || format[i] == ' ' || format[i] == '#' ||
               format[i] == '0' || (format[i] >= '1' && format[i] <= '9') || format[i] == '.') {
            found.plain = false;
            ++i;
        }
        if (format[i] == 'z') {
            found.length = 'z';
            ++i;
        } else if (format[i] == 'l' && format[i + 1] == 'l') {
            found.length = 'L';
            i += 2;
        } else if (format[i] == 'l') {
            found.length = 'l';
            ++i;
        }
        found.letter = format[i];
        found.end = i + 1;
        return found;
    }
    return found;
}

}  // namespace message_formats

// A format whose conversions take `Values` in turn, checked as it is made.
template <typename... Values>
struct message_format {
    const char* text;
    template <std::size_t N>
    consteval message_format(const char (&format)[N]) : text(format) {
        namespace formats = message_formats;
        constexpr formats::value_type types[] = {formats::type_of<Values>()...,
                                                 formats::value_type{}};
        std::size_t from = 0;
        for (std::size_t i = 0; i < sizeof...(Values); ++i) {
            const formats::conversion c = formats::next_conversion(format, from);
            if (c.letter == 0 || !formats::takes(c.length, c.letter, types[i])) {
                formats::format_does_not_fit_its_values();
            }
            if (types[i].kind == formats::value_kind::outside_text && !c.plain) {
                formats::format_does_not_fit_its_values();
            }
            from = c.end;
        }
        if (formats::next_conversion(format, from).letter != 0) {
            formats::format_does_not_fit_its_values();
        }
    }
};

class message {
  public:
    message() = default;
    explicit message(message_kind kind) : kind_(kind) {}

    template <typename... Values>
    message(message_kind kind, message_format<std::type_identity_t<Values>...> format,
            const Values&... values)
        : kind_(kind) {
        add(format, values...);
    }

    // Appends text made as the constructor makes it.
    template <typename... Values>
    message& add(message_format<std::type_identity_t<Values>...> format, const Values&... values) {
        std::size_t from = 0;
        (put(format.text, from, values), ...);
        put_fixed(format.text + from);
        return *this;
    }
    // Appends text as it is, made by the caller: no format.
    message& add_text(std::string_view text) {
        put_fixed_as_is(text);
        return *this;
    }

    message_kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }

    // Where a text from outside stands in the text.
    struct part {
        std::size_t at = 0, size = 0;
    };
    const std::vector<part>& outside_parts() const { return outside_; }

  private:
    // The fixed text of the format up to its next conversion, then `value` by it.
    template <typename Value>
    void put(const char* format, std::size_t& from, const Value& value) {
        const message_formats::conversion c = message_formats::next_conversion(format, from);
        put_fixed(std::string_view(format + from, c.start - from));
        const std::string_view directive(format + c.start, c.end - c.start);
        from = c.end;
        using U = std::remove_cvref_t<Value>;
        if constexpr (std::is_same_v<U, outside>) {
            put_outside(value.text);
        } else if constexpr (std::is_same_v<U, message>) {
            put_message(value);
        } else if constexpr (std::is_same_v<U, std::string>) {
            put_value(directive, value.c_str());
        } else if constexpr (std::is_floating_point_v<U>) {
            put_value(directive, static_cast<double>(value));
        } else if constexpr (std::is_integral_v<U>) {
            using promoted = decltype(+std::declval<U>());
            put_value(directive, static_cast<promoted>(value));
        } else {
            put_value(directive, static_cast<const char*>(value));
        }
    }
    void put_fixed(std::string_view text);
    void put_fixed_as_is(std::string_view text) { text_.append(text); }
    void put_outside(const char* text);
    void put_message(const message& inner);
    // Formats one value by its conversion `directive`, one of those printf takes for it.
    void put_value(std::string_view directive, int value);
    void put_value(std::string_view directive, unsigned value);
    void put_value(std::string_view directive, long value);
    void put_value(std::string_view directive, unsigned long value);
    void put_value(std::string_view directive, long long value);
    void put_value(std::string_view directive, unsigned long long value);
    void put_value(std::string_view directive, double value);
    void put_value(std::string_view directive, const char* value);

    message_kind kind_ = message_kind::note;
    std::string text_;
    std::vector<part> outside_;
};

// A line of the walk, one for each lump: `before`, the lump's name from
// outside (when there is one) and " (", the size, then `after`. An archive
// has millions of them, so they are put together by hand, with no format
// (console_put).
struct walk_line {
    std::string_view before;
    const char* name = nullptr;
    std::int32_t size = 0;
    std::string_view after;
};

}  // namespace zuk
