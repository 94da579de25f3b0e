# System libraries that the start does not need are delay-loaded: the loader maps such a
# library the first time one of its functions is called, not before WinMain runs. Each is
# linked through an import library of its own, made here from the toolchain's import library
# (every function it names, so a new call needs nothing here).
#
# plenq_delay_load_libraries(<out-var> <name>...) sets out-var to the libraries to link in
# place of the names given.
#
# 32-bit: a call through a dllimport declaration names only the import pointer, and GNU ld then
# leaves out the member's load thunk and links the pointer as zero, so the first call jumps to
# address 0. Every thunk is therefore named as undefined (-u, from a response file), which makes
# the linker take each member whole.
find_program(PLENQ_DLLTOOL NAMES ${TOOLCHAIN_PREFIX}-dlltool dlltool REQUIRED)
find_program(PLENQ_NM NAMES ${TOOLCHAIN_PREFIX}-nm nm REQUIRED)

function(plenq_delay_load_libraries out)
  set(folder ${CMAKE_BINARY_DIR}/delayload)
  file(MAKE_DIRECTORY ${folder})
  set(result)
  foreach(name ${ARGN})
    find_file(PLENQ_IMPLIB_${name} lib${name}.a PATHS ${CMAKE_FIND_ROOT_PATH}/lib NO_DEFAULT_PATH
              NO_CMAKE_FIND_ROOT_PATH)
    if(NOT PLENQ_IMPLIB_${name})
      message(FATAL_ERROR "no import library lib${name}.a for a delay-loaded library")
    endif()
    set(lib ${folder}/lib${name}_delay.a)
    set(thunk_list ${folder}/${name}.thunks)
    if(NOT EXISTS ${lib} OR NOT EXISTS ${thunk_list} OR ${PLENQ_IMPLIB_${name}} IS_NEWER_THAN ${lib})
      execute_process(COMMAND ${PLENQ_NM} ${PLENQ_IMPLIB_${name}} OUTPUT_VARIABLE symbols
                      RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "could not list ${PLENQ_IMPLIB_${name}}")
      endif()
      # The functions are the import library's code thunks ("T name"); the 32-bit names
      # carry one leading underscore that the definition file leaves out.
      string(REGEX MATCHALL " T [^\n]+" thunks "${symbols}")
      set(exports)
      set(forced)
      foreach(thunk ${thunks})
        string(REGEX REPLACE "^ T " "" symbol "${thunk}")
        string(APPEND forced "-u ${symbol}\n")
        if(CMAKE_SIZEOF_VOID_P EQUAL 4)
          string(REGEX REPLACE "^_" "" symbol "${symbol}")
        endif()
        list(APPEND exports ${symbol})
      endforeach()
      list(REMOVE_DUPLICATES exports)
      list(JOIN exports "\n" lines)
      file(WRITE ${folder}/${name}.def "LIBRARY ${name}.dll\nEXPORTS\n${lines}\n")
      file(WRITE ${thunk_list} "${forced}")
      execute_process(COMMAND ${PLENQ_DLLTOOL} --kill-at -d ${folder}/${name}.def -y ${lib}
                      RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "could not make the delay-load library of ${name}")
      endif()
    endif()
    list(APPEND result ${lib})
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      list(APPEND result "-Wl,@${thunk_list}")
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
