#include "zukpal/completion.h"

#include <initializer_list>

#include "workflows/command_line.h"
#include "zukpal/command_table.h"

namespace zuk {
namespace {

// The texts one after the other.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view part : parts) out.append(part);
    return out;
}

// An option's help, its lines joined into one, as a shell shows it beside
// the option.
std::string help_line(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        while (line.starts_with(' ')) line.remove_prefix(1);
        if (!line.empty()) out.append(out.empty() ? "" : " ").append(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return out;
}

// A command's summary on one line.
std::string one_line(const zukpal_command& command) { return help_line(summary_text(command)); }

// A text inside single quotes of a shell word.
std::string quoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool takes(const zukpal_command& command, const option_row& row) {
    return !row.short_name.empty() || command.form.options.has(row.id);
}

// The values an option takes, where they are few.
std::string_view values_of(const option_row& row) {
    switch (row.kind) {
        case value_kind::distance:
            return "weighted oklab ciede2000";
        case value_kind::png_level:
            return "0 1 2 3 4 5 6 7 8 9";
        case value_kind::none:
        case value_kind::file:
        case value_kind::png_file:
        case value_kind::folder:
        case value_kind::archive:
        case value_kind::text:
            break;
    }
    return {};
}

// The kind of file an operand names, by its name in the synopsis.
value_kind operand_kind(std::string_view name) {
    // "ARCHIVE..." and "[ARCHIVE]..." are archives as "ARCHIVE" is.
    if (name.ends_with("...")) name.remove_suffix(3);
    if (name.starts_with('[') && name.ends_with(']')) name = name.substr(1, name.size() - 2);
    if (name == "ARCHIVE" || name.ends_with(".zuk")) return value_kind::archive;
    if (name.ends_with(".png")) return value_kind::png_file;
    if (name == "DIR") return value_kind::folder;
    if (name == "LUMP") return value_kind::text;
    return value_kind::file;
}

// bash: the files of a kind, as compgen's words.
std::string bash_files(value_kind kind) {
    switch (kind) {
        case value_kind::archive:
            return "_zukpal_files '*.[zZ][uU][kK]'";
        case value_kind::png_file:
            return "_zukpal_files '*.[pP][nN][gG]'";
        case value_kind::folder:
            return "COMPREPLY=($(compgen -d -- \"$cur\"))";
        case value_kind::file:
            return "COMPREPLY=($(compgen -f -- \"$cur\"))";
        case value_kind::none:
        case value_kind::distance:
        case value_kind::png_level:
        case value_kind::text:
            break;
    }
    return "COMPREPLY=()";
}

std::string bash_script() {
    std::string out =
        "# bash completion for zukpal, as `zukpal --completion bash` writes it\n"
        "_zukpal_files() {\n"
        "    local IFS=$'\\n'\n"
        "    COMPREPLY=($(compgen -d -- \"$cur\") $(compgen -f -X \"!$1\" -- \"$cur\"))\n"
        "}\n"
        "_zukpal() {\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
        "        COMPREPLY=($(compgen -W \"";
    for (const std::string_view name : command_names()) out.append(name).append(" ");
    out +=
        "--help --version\" -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "    case $prev in\n";
    for (const option_row& row : option_rows()) {
        if (row.value != option_value::required) continue;
        out.append("        ").append(row.name).append(")\n            ");
        const std::string_view values = values_of(row);
        if (!values.empty()) {
            out.append("COMPREPLY=($(compgen -W \"").append(values).append("\" -- \"$cur\"))");
        } else {
            out += bash_files(row.kind);
        }
        out += "\n            return ;;\n";
    }
    out +=
        "    esac\n"
        "    local options operands\n"
        "    case ${COMP_WORDS[1]} in\n";
    for (const zukpal_command& command : zukpal_commands()) {
        out.append("        ").append(command.form.name).append(")\n            options=\"");
        for (const option_row& row : option_rows()) {
            if (!takes(command, row)) continue;
            out.append(row.name).append(row.value == option_value::optional ? "= " : " ");
            if (row.value == option_value::optional) out.append(row.name).append(" ");
        }
        out.pop_back();
        out += "\"\n            operands=\"";
        for (const std::string_view name : operand_names(command.form, command_line{}))
            out.append(name).append(" ");
        out.pop_back();
        out += "\" ;;\n";
    }
    out +=
        "        *) return ;;\n"
        "    esac\n"
        "    if [[ $cur == -* ]]; then\n"
        "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "    # The operand this word is: the words before it that are neither\n"
        "    # options nor their values.\n"
        "    local i at=0 word\n"
        "    for ((i = 2; i < COMP_CWORD; i++)); do\n"
        "        word=${COMP_WORDS[i]}\n"
        "        case $word in\n";
    std::string valued;
    for (const option_row& row : option_rows()) {
        if (row.value == option_value::required)
            valued.append(valued.empty() ? "" : "|").append(row.name);
    }
    out += "            " + valued +
           ") ((i++)) ;;\n"
           "            -*) ;;\n"
           "            *) ((at++)) ;;\n"
           "        esac\n"
           "    done\n"
           "    local names=($operands)\n"
           "    case ${names[at]} in\n"
           "        ARCHIVE|ARCHIVE...|'[ARCHIVE]...'|*.zuk) " +
           bash_files(value_kind::archive) +
           " ;;\n"
           "        *.png) " +
           bash_files(value_kind::png_file) +
           " ;;\n"
           "        DIR) " +
           bash_files(value_kind::folder) +
           " ;;\n"
           "        LUMP) COMPREPLY=() ;;\n"
           "        *) " +
           bash_files(value_kind::file) +
           " ;;\n"
           "    esac\n"
           "}\n"
           "complete -o filenames -F _zukpal zukpal\n";
    return out;
}

// zsh: what completes a value of this kind in a line of _arguments.
std::string zsh_action(const option_row& row) {
    const std::string_view values = values_of(row);
    if (!values.empty()) return joined({"(", values, ")"});
    switch (row.kind) {
        case value_kind::archive:
            return "_files -g \"*.(#i)zuk\"";
        case value_kind::png_file:
            return "_files -g \"*.(#i)png\"";
        case value_kind::folder:
            return "_files -/";
        case value_kind::file:
            return "_files";
        case value_kind::none:
        case value_kind::distance:
        case value_kind::png_level:
        case value_kind::text:
            break;
    }
    return " ";
}

// A text inside the brackets or after the colon of a line of zsh's _arguments.
std::string zsh_text(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '[' || c == ']' || c == ':' || c == '\\') out += '\\';
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out;
}

std::string zsh_script() {
    std::string out =
        "#compdef zukpal\n"
        "# zsh completion for zukpal, as `zukpal --completion zsh` writes it\n"
        "_zukpal() {\n"
        "    local -a commands\n"
        "    commands=(\n";
    for (const zukpal_command& command : zukpal_commands()) {
        out.append("        '")
            .append(command.form.name)
            .append(":")
            .append(zsh_text(one_line(command)))
            .append("'\n");
    }
    out +=
        "    )\n"
        "    if (( CURRENT == 2 )); then\n"
        "        _describe command commands\n"
        "        return\n"
        "    fi\n"
        // _arguments numbers the operands from the word after words[1]: the
        // command's name takes that place.
        "    local command=$words[2]\n"
        "    shift words\n"
        "    (( CURRENT-- ))\n"
        "    case $command in\n";
    for (const zukpal_command& command : zukpal_commands()) {
        out.append("        ").append(command.form.name).append(")\n            _arguments \\\n");
        for (const option_row& row : option_rows()) {
            if (!takes(command, row)) continue;
            const std::string help = zsh_text(help_line(row.help));
            const bool repeatable = row.texts != nullptr;
            out += joined({"                '", repeatable ? "*" : "", row.name});
            switch (row.value) {
                case option_value::none:
                    out += "[" + help + "]";
                    break;
                case option_value::required:
                    out += "=[" + help + "]:" + zsh_text(row.label) + ":" + zsh_action(row);
                    break;
                case option_value::optional:
                    out += "=-[" + help + "]::" + zsh_text(row.label) + ": ";
                    break;
            }
            out += "' \\\n";
        }
        int position = 1;
        for (const std::string_view name : operand_names(command.form, command_line{})) {
            option_row as_operand{};
            as_operand.kind = operand_kind(name);
            out += joined({"                '", std::to_string(position++), ":", zsh_text(name),
                           ":"}) +
                   zsh_action(as_operand) + "' \\\n";
        }
        out.resize(out.size() - 3);
        out += "\n            ;;\n";
    }
    out +=
        "    esac\n"
        "}\n"
        "_zukpal \"$@\"\n";
    return out;
}

std::string fish_script() {
    std::string out =
        "# fish completion for zukpal, as `zukpal --completion fish` writes it\n"
        "complete -c zukpal -f\n";
    std::string all;
    for (const std::string_view name : command_names())
        all.append(all.empty() ? "" : " ").append(name);
    for (const zukpal_command& command : zukpal_commands()) {
        out += "complete -c zukpal -n '__fish_use_subcommand' -a " +
               std::string(command.form.name) + " -d " + quoted(one_line(command)) + "\n";
    }
    for (const zukpal_command& command : zukpal_commands()) {
        const std::string when =
            joined({" -n '__fish_seen_subcommand_from ", command.form.name, "'"});
        for (const option_row& row : option_rows()) {
            if (!takes(command, row)) continue;
            out += joined({"complete -c zukpal", when, " -l ", row.name.substr(2)});
            if (!row.short_name.empty()) out += joined({" -s ", row.short_name.substr(1)});
            if (row.value == option_value::required) {
                const std::string_view values = values_of(row);
                if (!values.empty()) {
                    out += " -x -a " + quoted(values);
                } else if (row.kind == value_kind::text) {
                    out += " -x";
                } else {
                    out += " -r -F";
                }
            }
            out += " -d " + quoted(help_line(row.help)) + "\n";
        }
        out += "complete -c zukpal" + when + " -F\n";
    }
    return out;
}

}  // namespace

std::optional<std::string> completion_script(std::string_view shell) {
    if (shell == "bash") return bash_script();
    if (shell == "zsh") return zsh_script();
    if (shell == "fish") return fish_script();
    return std::nullopt;
}

}  // namespace zuk
