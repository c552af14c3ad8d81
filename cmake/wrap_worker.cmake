# Wraps the page's module (INPUT) into one function, zukpalWorker, in OUTPUT.
# The page starts its worker from that function's own text, as a blob: a
# worker then starts even on a page opened from the disk, where the browser
# would refuse to load a worker's script file.
file(READ ${INPUT} module)
file(WRITE ${OUTPUT} "// zukpal's module, to run in a Web Worker: new Worker(URL.createObjectURL(new Blob(['(' + zukpalWorker + ')()']))).\n"
                     "function zukpalWorker() {\n${module}\n}\n")
