# Writes the manual page nolt2005-cli(1) and the bash completion of
# nolt2005-cli from the tool's own "--help" listing, so that both follow the
# command table without a second copy of it.
#   cmake -DCLI=<nolt2005-cli> -DVERSION=<x.y.z> -DMAN=<out.1>
#         -DCOMPLETION=<out> -P clidocs.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var CLI VERSION MAN COMPLETION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "clidocs.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${CLI} --help
                OUTPUT_VARIABLE help RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "clidocs.cmake: ${CLI} --help failed (${rc}): ${err}")
endif()

# Each command is a line "  NAME USAGE" followed by "      SUMMARY".
string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(commands "")
foreach(line IN LISTS lines)
  if(line MATCHES "^      (.+)$")
    if(current)
      set(summary_${current} "${CMAKE_MATCH_1}")
    endif()
  elseif(line MATCHES "^  ([a-z][a-z0-9-]*)( (.*))?$")
    set(current "${CMAKE_MATCH_1}")
    list(APPEND commands "${current}")
    set(usage_${current} "${CMAKE_MATCH_3}")
  endif()
endforeach()
if(NOT commands)
  message(FATAL_ERROR "clidocs.cmake: no command found in the output of ${CLI} --help")
endif()

# Text for roff: backslashes doubled, hyphens as minus signs (so that options
# can be searched and copied), a leading dot or quote neutralised.
function(roff out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(man ".TH NOLT2005\\-CLI 1 \"\" \"nolt2005 ${VERSION}\" \"User Commands\"
.nh
.SH NAME
nolt2005\\-cli \\- command\\-line tool of Nolt 2005, consolidation of report forms
.SH SYNOPSIS
.B nolt2005\\-cli
.I COMMAND
.RI [ OPTIONS ]
.br
.B nolt2005\\-cli \\-\\-help
.SH DESCRIPTION
.B nolt2005\\-cli
runs the work of the desktop program
.B nolt2005
without windows: it creates databases, imports report definitions, takes in
the divisions' workbooks, fills consolidation templates and lists the
submission status. A database (\\fB\\-\\-db\\fR) is a local Firebird file opened
through the embedded engine, or \\fIhost\\fR:\\fIpath\\fR on a Firebird server.
Messages go to standard error; results to standard output.
.SH COMMANDS
")
foreach(command IN LISTS commands)
  roff(name "${command}")
  roff(usage "${usage_${command}}")
  roff(summary "${summary_${command}}")
  string(APPEND man ".TP\n.B ${name}\n${usage}\n.br\n${summary}\n")
endforeach()
string(APPEND man ".TP
.B help\\fR, \\fB\\-\\-help\\fR, \\fB\\-h
list the commands and their options.
.SH EXIT STATUS
0 when the command succeeded, 1 when it failed (the reason is on standard
error), 2 for an unknown command or a bad command line.
.SH SEE ALSO
The desktop program
.BR nolt2005 ;
.B nolt2005\\-cli demo
writes a sample to try every command on.
")
file(WRITE "${MAN}" "${man}")

# Bash completion: the commands at the first word; then the options of the
# command, the choices of an option written "--opt a|b|c", folders after an
# option whose value is DIR, and file names otherwise.
set(cases "")
set(choices "")
set(choice_options "")
set(folders "")
foreach(command IN LISTS commands)
  set(usage "${usage_${command}}")
  if(usage MATCHES "^DIR( |$)")
    list(APPEND folders "*:${command}")
  endif()
  string(REGEX MATCHALL "--[a-z][a-z0-9-]*" options "${usage}")
  list(REMOVE_DUPLICATES options)
  list(JOIN options " " options)
  string(APPEND cases "        ${command}) options=\"${options}\" ;;\n")
  string(REGEX MATCHALL "--[a-z][a-z0-9-]* [a-z0-9]+(\\|[a-z0-9]+)+" enums "${usage}")
  foreach(enum IN LISTS enums)
    string(REGEX REPLACE " .*" "" option "${enum}")
    string(REGEX REPLACE "^[^ ]* " "" values "${enum}")
    string(REPLACE "|" " " values "${values}")
    if(NOT option IN_LIST choice_options)
      list(APPEND choice_options "${option}")
      string(APPEND choices "        ${option}) words=\"${values}\" ;;\n")
    endif()
  endforeach()
  string(REGEX MATCHALL "--[a-z][a-z0-9-]* DIR" dirs "${usage}")
  foreach(dir IN LISTS dirs)
    string(REGEX REPLACE " DIR$" "" option "${dir}")
    list(APPEND folders "${option}:*")
  endforeach()
endforeach()
# A pattern that matches nothing keeps the case statements valid when empty.
list(APPEND folders "--:--")
list(REMOVE_DUPLICATES folders)
list(JOIN folders "|" folders)
list(JOIN commands " " command_words)

set(completion "# bash completion for nolt2005-cli, written from its --help at build time.
_nolt2005_cli()
{
    local cur=\${COMP_WORDS[COMP_CWORD]}
    local prev=\${COMP_WORDS[COMP_CWORD-1]}
    local words='' options=''
    if [ \"\$COMP_CWORD\" -eq 1 ]; then
        mapfile -t COMPREPLY < <(compgen -W \"${command_words} help --help\" -- \"\$cur\")
        return
    fi
    case \$prev in
${choices}    esac
    if [ -n \"\$words\" ]; then
        mapfile -t COMPREPLY < <(compgen -W \"\$words\" -- \"\$cur\")
        return
    fi
    case \${COMP_WORDS[1]} in
${cases}    esac
    if [[ \$cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W \"\$options\" -- \"\$cur\")
        return
    fi
    compopt -o filenames 2>/dev/null
    # Folders after an option taking DIR and for a command whose argument is DIR.
    case \$prev:\${COMP_WORDS[1]} in
        ${folders}) mapfile -t COMPREPLY < <(compgen -d -- \"\$cur\") ;;
        *) mapfile -t COMPREPLY < <(compgen -f -- \"\$cur\") ;;
    esac
}
complete -F _nolt2005_cli nolt2005-cli
")
file(WRITE "${COMPLETION}" "${completion}")
