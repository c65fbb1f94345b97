# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a program into bin/. A stripped install (cmake --install --strip,
# and CPack, which the packages are made with) also drops the compiler's
# version notes (.comment, .note), as Debian's own packaging tools do: they
# are of no use at run time.
function(sorvida_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(file "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>")
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endfunction()
