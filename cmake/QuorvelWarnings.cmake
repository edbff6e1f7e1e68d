# Warnings for our own targets (not for third-party code).
function(quorvel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
