# Warnings for our own targets (not for third-party code). The debug preset, which CI builds, makes
# them errors (QRV_WERROR) so that the tree stays free of them.
option(QRV_WERROR "Treat warnings in our own targets as errors" OFF)

function(quorvel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(QRV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
