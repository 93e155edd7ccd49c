"""Serves the built page (scripts/web --serve): each file in its compressed form when
the browser takes it (brotli, else gzip, built beside it as NAME.br and NAME.gz), with
the type of the file itself, so that the wasm compiles while it downloads."""

import argparse
import http.server
import os

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.txt': 'text/plain; charset=utf-8',
    '.png': 'image/png',
}
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted_encodings(header):
    names = set()
    for part in (header or '').split(','):
        name, _, parameters = part.strip().partition(';')
        if parameters.strip().replace(' ', '') not in ('q=0', 'q=0.0', 'q=0.00', 'q=0.000'):
            names.add(name.strip().lower())
    return names


class PageHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            self.send_error(404, 'not found')
            return None
        accepted = accepted_encodings(self.headers.get('Accept-Encoding'))
        served, encoding = path, None
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                served, encoding = path + suffix, name
                break
        body = open(served, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(path)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(os.fstat(body.fileno()).st_size))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        # A rebuilt page is picked up at once; the browser asks again each time.
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return body

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--port', type=int, default=8765)
    parser.add_argument('--directory', required=True)
    options = parser.parse_args()
    handler = lambda *args, **kwargs: PageHandler(*args, directory=options.directory, **kwargs)
    with http.server.ThreadingHTTPServer(('127.0.0.1', options.port), handler) as server:
        server.serve_forever()


if __name__ == '__main__':
    main()
