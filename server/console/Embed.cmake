# Writes the console's page files into one C++ source as raw string literals, so the server
# carries its console with it. Run as: cmake -DOUT=file.cpp -DFILES="a;b" -P Embed.cmake
set(body "// Generated from server/console/ by Embed.cmake; edit those files instead.\n")
string(APPEND body "#include \"server/ConsoleFiles.h\"\n\nnamespace server {\n\n")
string(APPEND body "const std::vector<ConsoleFile>& ConsoleFiles::all() {\n")
string(APPEND body "    static const std::vector<ConsoleFile> files = {\n")
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  file(READ ${file} text)
  string(APPEND body "        {\"${name}\", R\"gamepack-console(${text})gamepack-console\"},\n")
endforeach()
string(APPEND body "    };\n    return files;\n}\n\n}  // namespace server\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
