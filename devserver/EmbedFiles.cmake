# What the host's embedding scripts share: files as byte arrays in a generated C++ source.

# Each file of the "|"-joined list as `const char <prefix>N[]`, and an initializer line
# {"<name>", <text_type>(<prefix>N, size)} per file; NAME_PART is NAME or NAME_WE.
function(embed_files prefix files name_part text_type out_arrays out_entries)
  string(REPLACE "|" ";" files "${files}")
  set(arrays "")
  set(entries "")
  set(index 0)
  foreach(file IN LISTS files)
    if(file STREQUAL "")
      continue()
    endif()
    get_filename_component(name ${file} ${name_part})
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "const char ${prefix}${index}[] = {${bytes}0x00};\n")
    string(APPEND entries "        {\"${name}\", ${text_type}(${prefix}${index}, sizeof ${prefix}${index} - 1)},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out_arrays} "${arrays}" PARENT_SCOPE)
  set(${out_entries} "${entries}" PARENT_SCOPE)
endfunction()

# Rewrites OUT only on change, so a rebuild does not recompile for nothing.
function(write_if_changed out text)
  if(EXISTS ${out})
    file(READ ${out} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${out} "${text}")
endfunction()
