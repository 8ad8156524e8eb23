// The web site served on 127.0.0.1 at a free port, for the browser test and the page's
// benchmark: the files of SITE by their names (index.html for a folder), and the documents of
// `extra` at their own paths (the rates document beside the page, say).
import {readFileSync, existsSync, statSync} from "node:fs";
import {createServer} from "node:http";
import path from "node:path";

const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
               ".json": "application/json", ".webmanifest": "application/manifest+json",
               ".png": "image/png", ".htm": "text/html", ".xml": "text/xml",
               ".data": "application/octet-stream"};

const typeOf = (file) => types[path.extname(file)] || "application/octet-stream";

// Serves `site` (a folder) and `extra` ({"/path": file}); the server and its origin.
export async function serveSite(site, extra = {}) {
  const root = path.resolve(site);
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = extra[name] ||
                 path.join(root, name.endsWith("/") ? name + "index.html" : name);
    const inSite = extra[name] !== undefined || file.startsWith(root + path.sep);
    if (!inSite || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {"Content-Type": typeOf(file)});
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {server, origin: `http://127.0.0.1:${server.address().port}/`};
}
