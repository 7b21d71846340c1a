# QUORVANEL_SANITIZE: a comma-separated list handed to -fsanitize (address,undefined or thread), empty for a
# plain build. Every target of the tree is built and linked with it; undefined behaviour stops the program at
# its first report instead of going on. scripts/run-sanitizers.sh makes and runs these builds.
set(QUORVANEL_SANITIZE "" CACHE STRING "Sanitizers to build with (-fsanitize=...): address,undefined or thread")

if(QUORVANEL_SANITIZE)
  if(QUORVANEL_SANITIZE MATCHES "thread" AND QUORVANEL_SANITIZE MATCHES "address")
    message(FATAL_ERROR "QUORVANEL_SANITIZE: thread and address cannot be combined")
  endif()
  set(sanitize_flags -fsanitize=${QUORVANEL_SANITIZE} -fno-omit-frame-pointer)
  if(QUORVANEL_SANITIZE MATCHES "undefined")
    list(APPEND sanitize_flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${sanitize_flags})
  add_link_options(${sanitize_flags})
  message(STATUS "Sanitizers: ${QUORVANEL_SANITIZE}")
endif()
