# The Java host bridge: finds the JDK, fixes the host's class paths and the
# exported entry points, and gives the engine's JNI utility and the game's bridge
# what they need. Included from the top-level CMakeLists.txt once the `engine` and
# `game` targets exist.
#
# Sets SHYGLIMPSE_HAVE_JNI (a JDK was found, or the build is for Android) and
# SHYGLIMPSE_HOST_JAR (where host/ builds the reference host's jar).

# --- JDK detection -----------------------------------------------------------
# The JNI headers come from the JDK. FindJNI only finds Debian's JDK when told
# JAVA_HOME, so derive it from the real path of javac (two folders up). Without
# a JDK the JNI parts compile out and every host request is a logged no-op.
option(SHYGLIMPSE_JNI "Build the JNI bridge and the Java reference host when a JDK is found" ON)
set(SHYGLIMPSE_HAVE_JNI OFF)
if(ANDROID)
  set(SHYGLIMPSE_HAVE_JNI ON)
elseif(SHYGLIMPSE_JNI)
  if(NOT JAVA_HOME AND DEFINED ENV{JAVA_HOME})
    set(JAVA_HOME "$ENV{JAVA_HOME}")
  endif()
  if(NOT JAVA_HOME)
    find_program(SHYGLIMPSE_JAVAC javac)
    if(SHYGLIMPSE_JAVAC)
      file(REAL_PATH "${SHYGLIMPSE_JAVAC}" javac_real)
      get_filename_component(java_bin "${javac_real}" DIRECTORY)
      get_filename_component(JAVA_HOME "${java_bin}" DIRECTORY)
    endif()
  endif()
  if(JAVA_HOME)
    find_package(JNI COMPONENTS JVM)
    find_package(Java COMPONENTS Development)
  endif()
  if(JNI_FOUND AND Java_JAVAC_EXECUTABLE AND Java_JAR_EXECUTABLE)
    set(SHYGLIMPSE_HAVE_JNI ON)
    message(STATUS "JNI bridge: JDK at ${JAVA_HOME}")
  else()
    message(STATUS "JNI bridge: no JDK found; host requests compile to no-ops and the JVM tests are skipped")
  endif()
endif()

# --- The host's classes and the entry points named after them ----------------
# Class paths of the host activity and its reward classes (JNI form, '/'
# separated). The exported entry-point names are derived from them.
set(SHYGLIMPSE_HOST_CLASS "com/zantrogame/shyglimpse/ShyGlimpse" CACHE STRING "Class path of the Java host activity")
set(SHYGLIMPSE_HINT_CLASS "com/zantrogame/shyglimpse/HintHelper" CACHE STRING "Class path of the hint reward class")
set(SHYGLIMPSE_TWEET_CLASS "com/zantrogame/shyglimpse/TwitterRewardHelper" CACHE STRING "Class path of the tweet reward class")

set(SHYGLIMPSE_HOST_NATIVES windowSizeX windowSizeY)
set(SHYGLIMPSE_HINT_NATIVES hintNormCompleted)
set(SHYGLIMPSE_TWEET_NATIVES tweetCompleted)
set(jni_exports "LINKER:--export-dynamic-symbol=JNI_OnLoad_shyglimpse")
foreach(setting HOST HINT TWEET)
  set(class_path "${SHYGLIMPSE_${setting}_CLASS}")
  if(NOT class_path MATCHES "^[A-Za-z][A-Za-z0-9_]*(/[A-Za-z][A-Za-z0-9_]*)*$")
    message(FATAL_ERROR "SHYGLIMPSE_${setting}_CLASS \"${class_path}\" is not a class path like com/example/Name")
  endif()
  # JNI name rule: '_' becomes "_1", then '/' becomes '_'.
  string(REPLACE "_" "_1" mangled "${class_path}")
  string(REPLACE "/" "_" mangled "${mangled}")
  target_compile_definitions(game PUBLIC
    SHYGLIMPSE_${setting}_CLASS="${class_path}" SHYGLIMPSE_JNI_${setting}=Java_${mangled})
  foreach(native IN LISTS SHYGLIMPSE_${setting}_NATIVES)
    list(APPEND jni_exports "LINKER:--export-dynamic-symbol=Java_${mangled}_${native}")
  endforeach()
endforeach()

# --- The engine's JNI utility and the bridge's desktop VM ---------------------
if(SHYGLIMPSE_HAVE_JNI)
  target_compile_definitions(engine PUBLIC SHYGLIMPSE_HAVE_JNI=1)
endif()
set(SHYGLIMPSE_HOST_JAR "${CMAKE_BINARY_DIR}/host/shyglimpse-host.jar")
if(SHYGLIMPSE_HAVE_JNI AND NOT ANDROID)
  target_include_directories(engine SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
  # The bridge starts the VM itself: libjvm.so is opened at run time.
  target_compile_definitions(game PRIVATE
    SHYGLIMPSE_JAVA_HOME="${JAVA_HOME}")
  target_link_libraries(game PRIVATE ${CMAKE_DL_LIBS})
  # On Linux the executable is itself the native library "shyglimpse": the
  # host's System.loadLibrary finds it built in through JNI_OnLoad_shyglimpse
  # and resolves its natives by their exported names, as on Android.
  target_link_options(game INTERFACE "LINKER:--undefined=JNI_OnLoad_shyglimpse" ${jni_exports})
endif()
