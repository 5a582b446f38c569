#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Serves the site folder on 127.0.0.1:8000 (a secure context, so the service
# worker and the storage work) with the WebAssembly type browsers require.
import functools
import http.server
import sys

folder = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
handler.func.extensions_map.update({".wasm": "application/wasm", ".webmanifest": "application/manifest+json"})
server = http.server.ThreadingHTTPServer(("127.0.0.1", 8000), handler)
print(f"Serving {folder} at http://127.0.0.1:8000/ (Ctrl-C stops)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
