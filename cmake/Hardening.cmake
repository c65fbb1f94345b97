# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening a distribution expects of a packaged program: fortified libc
# calls, stack canaries, position-independent executables and a read-only,
# eagerly bound relocation table. Off for the sanitizer and fuzz builds, whose
# own instrumentation replaces the fortified calls and whose runtimes do not
# expect them.
include(CheckPIESupported)

if(SORVIDA_SANITIZE OR SORVIDA_FUZZ)
  set(_sorvida_harden_default OFF)
else()
  set(_sorvida_harden_default ON)
endif()
option(SORVIDA_HARDEN "Build with fortify, stack protector, PIE and full RELRO"
       ${_sorvida_harden_default})

# Even when a build folder kept SORVIDA_HARDEN from before the sanitizers were
# turned on.
if(SORVIDA_HARDEN AND NOT (SORVIDA_SANITIZE OR SORVIDA_FUZZ))
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # _FORTIFY_SOURCE needs the optimiser; a Debug build would only get glibc's
  # warning about it, which -Werror turns into a failure. Redefined rather than
  # defined, so a CPPFLAGS that already sets it does not clash.
  add_compile_options(
    "$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug>>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
    -fstack-protector-strong)
  add_link_options(-Wl,-z,relro,-z,now)
endif()
