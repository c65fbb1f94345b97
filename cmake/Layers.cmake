# SPDX-License-Identifier: GPL-3.0-or-later
# The core's folders are layers, each a static library that may use only the
# layers it links, and those only downward: a layer names as dependencies only
# layers declared before it.
#
# A target of a layer does not see src/. It sees one include directory,
# ${CMAKE_BINARY_DIR}/layers/<layer>/, made here with a link to its own folder
# and to the folders it may include from: the layers it links, and what their
# headers expose (their PUBLIC layers, and so on down). An include from any
# other folder fails to compile ("No such file or directory").

define_property(GLOBAL PROPERTY SORVIDA_LAYERS
  BRIEF_DOCS "Layers declared so far, bottom first"
  FULL_DOCS "Layers declared so far, bottom first")

# sorvida_layer_target(<target> <layer> [PUBLIC deps...] [PRIVATE deps...])
# Links <target> to its dependencies and gives it the include directory of
# <layer>. Dependencies that name a layer link that layer's library; anything
# else (an imported target) is linked as given. PUBLIC is for what the layer's
# headers expose.
function(sorvida_layer_target target layer)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PUBLIC;PRIVATE")
  get_property(layers GLOBAL PROPERTY SORVIDA_LAYERS)
  set(visible ${layer})
  set(exported ${layer})
  foreach(scope PUBLIC PRIVATE)
    foreach(dep ${arg_${scope}})
      if(TARGET ${dep})
        target_link_libraries(${target} ${scope} ${dep})
        continue()
      endif()
      if(NOT dep IN_LIST layers)
        message(FATAL_ERROR "Layer ${layer} uses '${dep}', which is not a layer below it")
      endif()
      target_link_libraries(${target} ${scope} sorvida_${dep})
      get_property(dep_exported GLOBAL PROPERTY SORVIDA_LAYER_EXPORTS_${dep})
      list(APPEND visible ${dep} ${dep_exported})
      if(scope STREQUAL "PUBLIC")
        list(APPEND exported ${dep} ${dep_exported})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES visible)
  list(REMOVE_DUPLICATES exported)
  set_property(GLOBAL PROPERTY SORVIDA_LAYER_EXPORTS_${layer} ${exported})

  set(dir ${CMAKE_BINARY_DIR}/layers/${layer})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  foreach(folder ${visible})
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${folder})
      continue()  # a program outside src/ (a tool) has no folder of its own here
    endif()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${dir}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${dir})
endfunction()

# sorvida_layer(<layer> [PUBLIC deps...] [PRIVATE deps...]): the static
# library sorvida_<layer> from src/<layer>/*.cpp.
function(sorvida_layer layer)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp)
  add_library(sorvida_${layer} STATIC ${sources})
  sorvida_layer_target(sorvida_${layer} ${layer} ${ARGN})
  sorvida_warnings(sorvida_${layer})
  set_property(GLOBAL APPEND PROPERTY SORVIDA_LAYERS ${layer})
endfunction()
