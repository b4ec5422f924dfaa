// The yardstick for the game's start-up: the least a program can do to show a frame with SDL2 and
// OpenGL ES 3 (open a window, make a context, clear, present). Prints the same figure as the game's
// windowed summary, seconds from process start to the first presented frame, and its peak resident memory.
// The window and context are the game's: its default screen size, a 24-bit depth buffer, double
// buffered, no wait for the display's refresh, so that only the game's own work makes a difference.
// With --triangle it also draws one triangle with the simplest shader program: what a driver costs
// as soon as anything at all is drawn (a software rasteriser compiles its drawing code then).
#include <SDL.h>
#include <GLES3/gl3.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include "app/options.h"
#include "app/process_clock.h"

namespace {

GLuint Shader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// One triangle over the middle of the window; false when the program does not link.
bool DrawTriangle() {
    const GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, "#version 300 es\nin vec2 at;\n"
                                                     "void main() { gl_Position = vec4(at, 0.0, 1.0); }\n"));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, "#version 300 es\nprecision mediump float;\nout vec4 colour;\n"
                                                       "void main() { colour = vec4(1.0, 0.5, 0.2, 1.0); }\n"));
    glBindAttribLocation(program, 0, "at");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    glUseProgram(program);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
    GLuint vao = 0, buffer = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool triangle = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--triangle") == 0) {
            triangle = true;
        } else {
            std::fprintf(stderr, "usage: bare_window [--triangle]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, app::kDefaultScreenWidth,
                         app::kDefaultScreenHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (triangle && !DrawTriangle()) {
        std::fprintf(stderr, "bare_window: the triangle's shader program did not link\n");
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_GL_SwapWindow(window);
    const double firstFrame = app::SecondsSinceProcessStart();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("{\"firstFrameSeconds\":%.6f,\"peakResidentKB\":%ld}\n", firstFrame, usage.ru_maxrss);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
