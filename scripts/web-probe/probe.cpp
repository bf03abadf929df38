// Proves the web libraries scripts/web-ports builds (not part of the desktop build): each one does one real
// job in the browser, and the page shows one square per library (green: it worked, red: it did not) under a
// line of text drawn by SDL2_ttf and the pictures SDL2_image decoded (PNG left, JPEG right). The console
// gets "probe: <name> ok".
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <openssl/evp.h>
#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The vertex shader's 240 and 160 are half of WIDTH and HEIGHT, so a change here needs the same
// change there.
constexpr int WIDTH = 480;
constexpr int HEIGHT = 320;
// Opened by `textSurface`; when it is absent, that function returns null and the SDL2_ttf check
// fails.
const char* const FONT_FILE = "/probe/DejaVuSans.ttf";

struct Check {
    const char* name;
    bool passed;
};

// Filled by `record` in the order the checks run, which is also the left-to-right order of the
// squares.
std::vector<Check> checks;

void record(const char* name, bool passed) {
    checks.push_back({name, passed});
    std::printf("probe: %s %s\n", name, passed ? "ok" : "FAILED");
}

std::string hex(const unsigned char* bytes, unsigned int size) {
    std::string out;
    // Two hex digits and the terminator snprintf writes.
    char digits[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        out += digits;
    }
    return out;
}

// RFC 1321 and FIPS 180-2 give the digests of "abc".
bool digestsMatch() {
    // Large enough for either digest. `size` comes back as 16 for MD5 and 32 for SHA-256, giving
    // 32 and 64 hex digits to compare.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest("abc", 3, digest, &size, EVP_md5(), nullptr);
    bool md5 = hex(digest, size) == "900150983cd24fb0d6963f7d28e17f72";
    EVP_Digest("abc", 3, digest, &size, EVP_sha256(), nullptr);
    bool sha = hex(digest, size) == "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    return md5 && sha;
}

bool zlibRoundTrip() {
    std::string text(2000, 'x');
    // compressBound gives the worst-case size, so `compress` cannot run out of room. The call then
    // overwrites `packedSize` with the bytes really used.
    uLongf packedSize = compressBound(text.size());
    std::vector<Bytef> packed(packedSize);
    if (compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), text.size()) !=
        Z_OK)
        return false;
    std::string back(text.size(), '\0');
    uLongf backSize = back.size();
    // Besides restoring the text, the packed form must be smaller than the 2000 equal letters,
    // which shows that data was really compressed.
    return uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize, packed.data(), packedSize) == Z_OK &&
           back == text && packedSize < text.size();
}

// Writes a zip with one deflated entry to MEMFS and reads the entry back.
bool zipRoundTrip() {
    const char* path = "/tmp/probe.zip";
    // zip_source_buffer keeps a pointer to these bytes and they are read only when zip_close
    // writes the archive, so they must live until then. The 0 passed as its last argument leaves
    // their ownership here.
    static const std::string entry(500, 'z');
    zip_t* archive = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (!archive)
        return false;
    zip_source_t* source = zip_source_buffer(archive, entry.data(), entry.size(), 0);
    // zip_close does the actual writing, so its result counts as part of the check.
    if (!source || zip_file_add(archive, "entry.txt", source, 0) < 0 || zip_close(archive) != 0)
        return false;
    archive = zip_open(path, ZIP_RDONLY, nullptr);
    if (!archive)
        return false;
    zip_file_t* file = zip_fopen(archive, "entry.txt", 0);
    std::string back(entry.size(), '\0');
    // A short read or an error (-1) fails the comparison, and so does an entry that could not be
    // opened.
    bool read = file && zip_fread(file, back.data(), back.size()) == zip_int64_t(entry.size());
    if (file)
        zip_fclose(file);
    zip_close(archive);
    return read && back == entry;
}

// A 16-bit mono WAV in memory, loaded and played the way the game loads its sounds.
bool mixerPlaysWav() {
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024) != 0) {
        std::printf("probe: Mix_OpenAudio: %s\n", Mix_GetError());
        return false;
    }
    // A tenth of a second at 22050 Hz. With two bytes a sample the data takes 4410 bytes, and the
    // 44-byte header brings the file to 4454.
    const Uint32 samples = 2205;
    std::vector<Uint8> wav(44 + samples * 2, 0);
    // Copies the number in the machine's byte order; WebAssembly is little-endian, as WAV
    // requires.
    auto put32 = [&](size_t at, Uint32 v) { std::memcpy(&wav[at], &v, 4); };
    auto put16 = [&](size_t at, Uint16 v) { std::memcpy(&wav[at], &v, 2); };
    std::memcpy(&wav[0], "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 4454 - 8 = 4446.
    put32(4, Uint32(wav.size() - 8));
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    // The format block: 16 bytes long, PCM, one channel, 22050 samples a second, 44100 bytes a
    // second (22050 * 2), 2 bytes a frame, 16 bits a sample.
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 22050);
    put32(28, 44100);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&wav[36], "data", 4);
    put32(40, samples * 2);
    // A square wave: the sign flips every 25 samples, so a period is 50 samples and the tone 22050
    // / 50 = 441 Hz.
    for (Uint32 i = 0; i < samples; ++i)
        put16(44 + i * 2, Uint16((i / 25) % 2 ? 3000 : -3000));
    // The final 1 makes the loader close the SDL_RWops, also when loading fails.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    // The chunk comes converted to the device's format, whose rate and channels the browser picks.
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    std::printf("probe: audio device %d Hz, %d channels\n", rate, channels);
    // The length the sound should have after conversion. On a 48000 Hz stereo device with 16-bit
    // samples: 2205 * 48000 / 22050 = 4800 frames, times 2 channels, times 2 bytes = 19200.
    Uint32 expected = Uint32(Uint64(samples) * rate / 22050) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    // Resampling may round, so 64 bytes either way are allowed. Adding 64 to `alen` instead of
    // subtracting it from `expected` keeps the unsigned numbers from wrapping.
    bool converted = chunk && chunk->alen + 64 >= expected && chunk->alen <= expected + 64;
    // Channel -1 takes the first free one. The chunk is not freed here because the channel goes on
    // playing it after this returns.
    return converted && Mix_PlayChannel(-1, chunk, 0) >= 0;
}

// A 4x2 picture saved by SDL2_image (libpng, zlib) and decoded again: the asymmetric colours
// show whether rows and channels come back in place.
SDL_Surface* pngRoundTrip() {
    // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, the byte order
    // `Renderer::texture` uploads.
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ABGR8888);
    const Uint32 colours[8] = {0xff0000ff, 0xff00ff00, 0xffff0000, 0xffffffff,
                               0xff00ffff, 0xffff00ff, 0xffffff00, 0xff000000};
    // One copy fills both rows: a row is 4 * 4 = 16 bytes without padding, so the picture is the
    // same 32 bytes as `colours`.
    std::memcpy(made->pixels, colours, sizeof colours);
    bool saved = IMG_SavePNG(made, "/tmp/probe.png") == 0;
    SDL_FreeSurface(made);
    SDL_Surface* loaded = saved ? IMG_Load("/tmp/probe.png") : nullptr;
    if (!loaded)
        return nullptr;
    // The decoder chooses its own pixel format, so the bytes can be compared only after
    // conversion.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    bool same = rgba && std::memcmp(rgba->pixels, colours, sizeof colours) == 0;
    // Null is how failure reaches `main`; a surface that is returned belongs to the caller, who
    // frees it.
    if (!same && rgba) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    return rgba;
}

// Two 16 x 16 blocks of one colour each, saved as JPEG by SDL2_image (libjpeg) and decoded again. A
// block is a whole coding unit, so its middle comes back within a few steps of its colour even with
// the colours halved in resolution; a decoder that swaps channels or rows misses by far more.
SDL_Surface* jpegRoundTrip() {
    const int side = 16;
    const Uint32 colours[2] = {0xff2070e0, 0xffc06020};  // ABGR: an orange and a blue
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, 2 * side, side, 32, SDL_PIXELFORMAT_ABGR8888);
    // Blue fills the whole picture first, then orange covers the left half.
    SDL_FillRect(made, nullptr, colours[1]);
    SDL_Rect left{0, 0, side, side};
    SDL_FillRect(made, &left, colours[0]);
    bool saved = IMG_SaveJPG(made, "/tmp/probe.jpg", 95) == 0;
    SDL_FreeSurface(made);
    SDL_RWops* file = saved ? SDL_RWFromFile("/tmp/probe.jpg", "rb") : nullptr;
    // IMG_isJPG puts the stream back where it was, so the load below still starts at the first
    // byte.
    bool isJpeg = file && IMG_isJPG(file);
    SDL_Surface* loaded = file ? IMG_LoadJPG_RW(file) : nullptr;
    // IMG_LoadJPG_RW does not close its stream.
    if (file)
        SDL_RWclose(file);
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (loaded)
        SDL_FreeSurface(loaded);
    bool near = isJpeg && rgba && rgba->w == 2 * side && rgba->h == side;
    for (int block = 0; near && block < 2; ++block) {
        // Row 8 runs through the middle of both blocks; the pitch is in bytes, hence the Uint8
        // pointer.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + (side / 2) * rgba->pitch;
        // Columns 8 and 24, four bytes a pixel: byte offsets 32 and 96.
        const Uint8* pixel = row + (block * side + side / 2) * 4;
        for (int channel = 0; channel < 3; ++channel) {
            // Channel 0 is red, in the lowest byte. The orange 0xff2070e0 gives 224, 112 and 32,
            // so swapping red and blue would miss by 192 where 12 is allowed.
            int expected = int((colours[block] >> (8 * channel)) & 0xff);
            near = near && std::abs(int(pixel[channel]) - expected) <= 12;
        }
    }
    if (!near && rgba) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    return rgba;
}

SDL_Surface* textSurface(const std::string& text) {
    TTF_Font* font = TTF_OpenFont(FONT_FILE, 22);
    if (!font)
        return nullptr;
    // The rendered surface does not depend on the font, which can be closed right after.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (!rendered)
        return nullptr;
    // Brings the text to the R, G, B, A byte order that `Renderer::texture` expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    return rgba;
}

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Needs a current GL context when constructed. The constructor leaves its buffer bound, its
// program in use and blending on, and `quad` relies on all three.
struct Renderer {
    GLuint program = 0;
    GLint position = 0;
    GLint uv = 0;
    GLint colour = 0;
    GLuint buffer = 0;

    // WebGL draws from buffers only (no client-side arrays), as the game's renderer does.
    Renderer() {
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        program = glCreateProgram();
        // Turns pixels with y downwards into clip space: (0, 0) becomes (-1, 1), the top left
        // corner, and (480, 320) becomes (1, -1).
        glAttachShader(program, compile(GL_VERTEX_SHADER, R"(
attribute vec2 aPosition;
attribute vec2 aUv;
varying highp vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition.x / 240.0 - 1.0, 1.0 - aPosition.y / 160.0, 0.0, 1.0);
})"));
        // `uTexture` is never set, so it keeps its initial value 0 and samples texture unit 0,
        // where `quad` binds its texture.
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, R"(
precision mediump float;
varying highp vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColour;
void main() { gl_FragColor = texture2D(uTexture, vUv) * uColour; })"));
        // Locations take effect only at linking, so they are bound first; `quad` uses 0 and 1
        // directly.
        glBindAttribLocation(program, 0, "aPosition");
        glBindAttribLocation(program, 1, "aUv");
        glLinkProgram(program);
        glUseProgram(program);
        colour = glGetUniformLocation(program, "uColour");
        glEnable(GL_BLEND);
        // Lets the background show through the transparent parts of the text.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // Expects tightly packed four-byte pixels in R, G, B, A order. GL copies them, so the caller
    // may free the surface afterwards.
    static GLuint texture(const SDL_Surface* surface) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The default minifying filter needs mipmaps, which are not made here; without this line
        // the texture would not be complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // WebGL 1 samples textures whose sides are not powers of two, such as the text, only with
        // clamped edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, surface->w, surface->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     surface->pixels);
        return id;
    }

    void quad(GLuint tex, float x, float y, float w, float h, const float rgba[4]) const {
        // Four corners of x, y, u, v in strip order: top left, top right, bottom left, bottom
        // right. v is 0 at the top because SDL stores the top row first.
        const float vertices[] = {x, y, 0, 0, x + w, y, 1, 0, x, y + h, 0, 1, x + w, y + h, 1, 1};
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform4fv(colour, 1, rgba);
        glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        // A vertex is four floats, 16 bytes; the texture coordinates start after the first two, at
        // byte 8.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
};

struct Scene {
    SDL_Window* window = nullptr;
    // A pointer because the constructor calls GL, which must wait until `main` has created the
    // context.
    Renderer* renderer = nullptr;
    GLuint white = 0;
    GLuint text = 0;
    GLuint picture = 0;
    GLuint photo = 0;
    int textWidth = 0;
    int textHeight = 0;
};

// Global because the main loop calls `drawFrame` without arguments and goes on after `main` has
// returned. A texture of 0 means there is nothing to draw for it.
Scene scene;

void drawFrame() {
    glViewport(0, 0, WIDTH, HEIGHT);
    glClearColor(0.1f, 0.12f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const float plain[4] = {1, 1, 1, 1};
    if (scene.text)
        scene.renderer->quad(scene.text, 20, 20, float(scene.textWidth), float(scene.textHeight), plain);
    if (scene.picture)
        scene.renderer->quad(scene.picture, 20, 70, 160, 80, plain);
    if (scene.photo)
        scene.renderer->quad(scene.photo, 200, 70, 160, 80, plain);
    for (size_t i = 0; i < checks.size(); ++i) {
        const float green[4] = {0.2f, 0.85f, 0.3f, 1};
        const float red[4] = {0.9f, 0.15f, 0.15f, 1};
        // The white texel takes on the colour it is multiplied by. Squares start 55 pixels apart,
        // so the eighth spans 405 to 450 and still fits the width of 480.
        scene.renderer->quad(scene.white, 20 + float(i) * 55, 190, 45, 45, checks[i].passed ? green : red);
    }
}

}  // namespace

int main() {
    bool video = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) == 0;
    // The attributes apply to windows and contexts created later, so they come before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    scene.window = SDL_CreateWindow("probe", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL);
    SDL_GLContext context = scene.window ? SDL_GL_CreateContext(scene.window) : nullptr;
    record("SDL2+GLES2", video && context);
    // Without a context nothing can be drawn, so the remaining checks are not run.
    if (!context)
        return 1;
    std::printf("probe: GL_VERSION %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    scene.renderer = new Renderer();

    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(white, nullptr, 0xffffffff);
    scene.white = Renderer::texture(white);
    SDL_FreeSurface(white);

    record("zlib", zlibRoundTrip());
    record("libcrypto", digestsMatch());
    record("libzip", zipRoundTrip());
    const int formats = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_Surface* picture = pngRoundTrip();
    record("SDL2_image", picture != nullptr);
    if (picture) {
        scene.picture = Renderer::texture(picture);
        SDL_FreeSurface(picture);
    }
    // Without JPEG support the round trip is skipped and libjpeg is recorded as failed.
    SDL_Surface* photo = (formats & IMG_INIT_JPG) ? jpegRoundTrip() : nullptr;
    record("libjpeg", photo != nullptr);
    if (photo) {
        scene.photo = Renderer::texture(photo);
        SDL_FreeSurface(photo);
    }
    record("SDL2_mixer", mixerPlaysWav());
    SDL_Surface* text = TTF_Init() == 0 ? textSurface("Dromly web probe: ports ready") : nullptr;
    record("SDL2_ttf", text != nullptr);
    if (text) {
        scene.text = Renderer::texture(text);
        scene.textWidth = text->w;
        scene.textHeight = text->h;
        SDL_FreeSurface(text);
    }
    size_t passed = 0;
    for (const Check& check : checks)
        passed += check.passed ? 1 : 0;
    std::printf("probe: %zu of %zu passed\n", passed, checks.size());
    // Zero frames a second means the browser's own frame pace; the last 0 lets this call return,
    // so `main` ends while drawing continues.
    emscripten_set_main_loop(drawFrame, 0, 0);
    return 0;
}
