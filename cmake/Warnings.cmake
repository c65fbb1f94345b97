# SPDX-License-Identifier: GPL-3.0-or-later
# Our own code builds with warnings as errors; third-party headers come in as
# SYSTEM includes through their imported targets, so they never trip this.
function(sorvida_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
endfunction()
