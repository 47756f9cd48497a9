# Joins the parts of the legacy-browser emulation, in the order given, into the one standalone
# script that the program serves and a saved page carries: cmake -DPARTS=a;b -DOUTPUT=f -P this.
set(joined "")
foreach(part IN LISTS PARTS)
    file(READ "${part}" text)
    if(joined)
        string(APPEND joined "\n")
    endif()
    string(APPEND joined "${text}")
endforeach()
file(WRITE "${OUTPUT}" "${joined}")
