# Results must be the same bit for bit on every x86-64 machine: no contraction
# of multiply-adds, no fast-math.
function(tolma_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -ffp-contract=off -fno-fast-math)
  if(TOLMA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(TOLMA_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()
