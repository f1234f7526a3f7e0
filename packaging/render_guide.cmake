# Renders the user guide (Markdown) into a standalone HTML page with cmark.
#   cmake -DCMARK=... -DIN=user-guide.md -DOUT=user-guide.html -P render_guide.cmake
execute_process(COMMAND ${CMARK} --to html ${IN} OUTPUT_VARIABLE body RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmark failed on ${IN}")
endif()
file(WRITE ${OUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>RAZ user guide</title>
<style>
body { font-family: sans-serif; max-width: 46em; margin: 2em auto; padding: 0 1em; line-height: 1.45; }
table { border-collapse: collapse; } td, th { border: 1px solid #999; padding: 0.2em 0.6em; }
code { background: #eee; padding: 0 0.2em; }
</style>
</head>
<body>
${body}</body>
</html>
")
