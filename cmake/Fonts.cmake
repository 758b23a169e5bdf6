# Copies the interface fonts into the build tree's Resources/UI/Fonts at configure time, under the names the game
# loads them by ("UI/Fonts/Rajdhani-SemiBold", ...). scripts/setup installs the sources: the theme's WOFF2 subsets
# from npm into build/fonts, Noto Sans CJK and DejaVu Sans from Debian packages.
#
# A face split into Unicode subsets is one font resource: "<Name>.woff2" holds the latin subset and each further
# subset sits beside it as "<Name>+<subset>.woff2"; the font loader joins them. The Noto Sans CJK collection is copied
# whole as "NotoSansSC-*.ttc"; the loader picks its Simplified Chinese face by the resource name.

set(VELMORA_FONTSOURCE_DIR "${CMAKE_SOURCE_DIR}/build/fonts" CACHE PATH "Fonts unpacked from npm by scripts/setup")
set(VELMORA_SYSTEM_FONT_DIR "/usr/share/fonts" CACHE PATH "Debian's font folder")

# Copies `source` to `name` in the fonts folder when it differs; warns once about a missing source.
function(_velmora_copy_font source name)
  set(destination "${CMAKE_BINARY_DIR}/Resources/UI/Fonts/${name}")
  if(NOT EXISTS "${source}")
    message(WARNING "Font ${source} is missing (run scripts/setup); ${name} is not installed")
    return()
  endif()
  file(COPY_FILE "${source}" "${destination}" ONLY_IF_DIFFERENT)
  set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
endfunction()

# One weight of an npm family: the latin subset under `name`, the other listed subsets beside it.
function(_velmora_copy_fontsource family weight name)
  _velmora_copy_font("${VELMORA_FONTSOURCE_DIR}/${family}-latin-${weight}-normal.woff2" "${name}.woff2")
  foreach(subset ${ARGN})
    _velmora_copy_font("${VELMORA_FONTSOURCE_DIR}/${family}-${subset}-${weight}-normal.woff2"
                       "${name}+${subset}.woff2")
  endforeach()
endfunction()

function(velmora_copy_fonts)
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/Resources/UI/Fonts")
  _velmora_copy_fontsource(rajdhani 600 Rajdhani-SemiBold latin-ext)
  _velmora_copy_fontsource(rajdhani 700 Rajdhani-Bold latin-ext)
  _velmora_copy_fontsource(bangers 400 Bangers-Regular latin-ext)
  _velmora_copy_fontsource(oswald 400 Oswald-Regular latin-ext cyrillic)
  _velmora_copy_fontsource(oswald 700 Oswald-Bold latin-ext cyrillic)
  foreach(family rajdhani bangers oswald)
    _velmora_copy_font("${VELMORA_FONTSOURCE_DIR}/${family}-LICENSE" "${family}-LICENSE")
  endforeach()
  _velmora_copy_font("${VELMORA_SYSTEM_FONT_DIR}/opentype/noto/NotoSansCJK-Regular.ttc" "NotoSansSC-Regular.ttc")
  _velmora_copy_font("${VELMORA_SYSTEM_FONT_DIR}/opentype/noto/NotoSansCJK-Bold.ttc" "NotoSansSC-Bold.ttc")
  _velmora_copy_font("${VELMORA_SYSTEM_FONT_DIR}/truetype/dejavu/DejaVuSans.ttf" "DejaVuSans.ttf")
  _velmora_copy_font("${VELMORA_SYSTEM_FONT_DIR}/truetype/dejavu/DejaVuSans-Bold.ttf" "DejaVuSans-Bold.ttf")
endfunction()
