# Writes the text of INPUT into OUTPUT as a C++ wide string constant named NAME, so that
# the program carries its help page.
file(READ ${INPUT} content)
set(delimiter "quillo_page")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}.\n#pragma once\nnamespace quillo {\n"
     "inline constexpr wchar_t ${NAME}[] = LR\"${delimiter}(${content})${delimiter}\";\n}\n")
