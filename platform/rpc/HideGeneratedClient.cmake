# Renames the Thrift compiler's own synchronous client in a generated service file, so that our
# hand-written Drelt::Platform::TKClient::ServiceClient (which numbers and reads calls the way the
# platform requires) owns that name. Run with -DFILE=<generated file>.
file(READ ${FILE} text)
string(REGEX REPLACE "ServiceClient([^A-Za-z0-9_])" "ServiceGeneratedClient\\1" text "${text}")
file(WRITE ${FILE} "${text}")
