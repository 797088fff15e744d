// The process entry of kelvora.
#include "porttime/kelvora.h"
#include "qt/start.h"

int main(int argc, char** argv) {
    const rt::FunctionTable table = porttime::kelvora_function_table();
    // The table must hold an entry named "kelvora", since its function is handed to rt::start
    // unchecked.
    const rt::FunctionEntry* entry = table.find("kelvora");
    return rt::start(argc, argv, entry->fn, table,
                     {.language = "en", .program = porttime::kProgramName});
}
