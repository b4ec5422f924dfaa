#include "engine/backends/gles/gles_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backends/gles/program_cache.h"
#include "engine/backends/gles/sprite_atlas.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Draws of one mesh come as instances; what differs between them is per-instance data: the model
// matrix's columns, the normal matrix's (the first one's w says lit), the main colour and the light
// ray band. The light (a sun with no highlight, and ambient between ground and sky) is worked out
// per vertex: on flat faces that is what it would be per pixel, on curved ones the eye cannot tell,
// and a software rasteriser at a phone's density spends a quarter less on the scenery.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iNormal0;
layout(location = 9) in vec4 iNormal1;
layout(location = 10) in vec4 iNormal2;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iLightRay;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vLight;
out vec2 vUv;
out vec4 vColor;
out vec3 vLocal;
flat out vec4 vDrawColor;
flat out vec4 vLightRay;
void main() {
    vLight = vec3(1.0);
    if (iNormal0.w > 0.5) {
        vec3 n = normalize(mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        vLight = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uLightColor * diffuse;
    }
    vDrawColor = iColor;
    vLightRay = iLightRay;
    vLocal = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
}
)";

const char* kLitFragment = R"(#version 300 es
precision mediump float;
in vec3 vLight;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vDrawColor;
flat in vec4 vLightRay;
uniform sampler2D uTexture;
// Shine band (vLightRay): x = on, y = centre along the mesh's x + y diagonal, z = half width,
// w = strength.
in vec3 vLocal;
out vec4 outColor;
void main() {
    vec4 albedo = vDrawColor * vColor * texture(uTexture, vUv);
    vec3 shade = albedo.rgb * vLight;
    if (vLightRay.x > 0.5) {
        float d = abs(vLocal.x + vLocal.y - vLightRay.y);
        float band = 1.0 - smoothstep(vLightRay.z * 0.5, vLightRay.z, d);
        shade = mix(shade, vec3(1.0), clamp(band * vLightRay.w, 0.0, 1.0));
    }
    outColor = vec4(shade, albedo.a);
}
)";

// Feeds the per-quad data the fragment shader decodes. aParams holds half size in xy, corner
// radius in z and ring thickness in w; aExtra holds the shape code in x, fill amount in y and fill
// bits in z. The low two bits are the fill method, the next two its origin, and 16 means
// clockwise: 23 = 16 + 4 + 3 is a radial fill, origin 1, clockwise. Both are flat, as blending
// codes between corners would give meaningless values.
const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aExtra;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vParams;
flat out vec4 vExtra;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vParams = aParams;
    vExtra = aExtra;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Shapes are signed distances in the quad's own units; one pixel's worth of those units (from the
// derivatives) turns the distance into an antialiased edge at any scale.
const char* kSpriteFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vParams;
flat in vec4 vExtra;
uniform sampler2D uTexture;
out vec4 outColor;

const float PI = 3.14159265;

float RoundedBox(vec2 p, vec2 halfSize, float r) {
    r = min(r, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float Ellipse(vec2 p, vec2 r) {
    float k0 = length(p / r);
    float k1 = length(p / (r * r));
    return k1 > 0.0 ? k0 * (k0 - 1.0) / k1 : -min(r.x, r.y);
}

float Star(vec2 p, float r, float inner) {
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-0.809016994, -0.587785252);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

void main() {
    // vExtra.w picks a colour channel of the atlas page as coverage (glyphs); 0 takes the texel.
    vec4 texel = texture(uTexture, vUv);
    int channel = int(vExtra.w + 0.5);
    if (channel > 0) texel = vec4(1.0, 1.0, 1.0, dot(texel, vec4(equal(ivec4(channel), ivec4(1, 2, 3, 4)))));
    vec4 color = vColor * texel;
    int shape = int(vExtra.x + 0.5);
    vec2 halfSize = max(vParams.xy, vec2(1e-6));
    float px = max(length(fwidth(vLocal)) * 0.70710678, 1e-6);
    float coverage = 1.0;
    if (shape == 1) {
        coverage = clamp(0.5 - RoundedBox(vLocal, halfSize, vParams.z) / px, 0.0, 1.0);
    } else if (shape == 2) {
        coverage = clamp(0.5 - Ellipse(vLocal, halfSize) / px, 0.0, 1.0);
    } else if (shape == 3) {
        float t = max(vParams.w, px);
        float d = abs(Ellipse(vLocal, halfSize) + t * 0.5) - t * 0.5;
        coverage = clamp(0.5 - d / px, 0.0, 1.0);
    } else if (shape == 4) {
        float a = clamp(1.0 - length(vLocal / halfSize), 0.0, 1.0);
        coverage = a * a * (3.0 - 2.0 * a);
    } else if (shape == 5) {
        float r = min(halfSize.x, halfSize.y);
        coverage = clamp(0.5 - Star(vLocal, r, 0.42) / px, 0.0, 1.0);
    }

    int fill = int(vExtra.z + 0.5);
    int method = fill & 3;
    int origin = (fill >> 2) & 3;
    bool clockwise = (fill & 16) != 0;
    float amount = vExtra.y;
    if (method != 0 && amount < 1.0) {
        float edge;  // distance inside the filled part, in quad units
        if (method == 1 || method == 2) {
            float along = method == 1 ? vLocal.x : vLocal.y;
            float size = 2.0 * (method == 1 ? halfSize.x : halfSize.y);
            float t = (along + size * 0.5) / size;
            if (origin == 1) t = 1.0 - t;
            edge = (amount - t) * size;
        } else {
            float start = origin == 0 ? -0.5 * PI : origin == 1 ? 0.0 : origin == 2 ? 0.5 * PI : PI;
            float a = atan(vLocal.y, vLocal.x);
            float delta = clockwise ? start - a : a - start;
            delta = mod(delta, 2.0 * PI);
            edge = (amount - delta / (2.0 * PI)) * 2.0 * PI * length(vLocal);
            if (amount <= 0.0) edge = -1.0e6;
        }
        coverage *= clamp(0.5 + edge / px, 0.0, 1.0);
    }
    color.a *= coverage;
    if (color.a <= 0.0) discard;
    outColor = color;
}
)";

struct LitProgram {
    GLuint id = 0;
    GLint viewProjection, texture, lightDirection, lightColor, sky, ground;
};

// A float property of a draw: its per-renderer override first, then its material.
bool DrawFloat(const MeshDraw& d, std::string_view name, float& out) {
    // `out` is left untouched when neither source has the property, which lets DrawMeshes preload
    // a default and ignore the result. The material must not be null; DrawMeshes skips such draws
    // beforehand.
    if (d.overrides && d.overrides->HasFloat(name)) {
        out = d.overrides->GetFloat(name);
        return true;
    }
    if (d.material->HasFloat(name)) {
        out = d.material->GetFloat(name);
        return true;
    }
    return false;
}

struct SpriteProgram {
    GLuint id = 0;
    GLint viewProjection, texture;
};

// One group of a mesh's instances drawn in a frame: a vertex array and instance buffer of its own, so
// that two groups of one mesh (opaque and transparent, or two views) do not overwrite each other's
// data, and a group that did not change since the last frame is not sent again.
struct InstanceGroup {
    GLuint vao = 0, buffer = 0;
    std::vector<float> sent;
};

// More groups of one mesh in a frame than this share the last one (and send their data each time).
constexpr size_t kMaxInstanceGroups = 8;

struct GpuMesh {
    GLuint vbo = 0, ibo = 0;
    std::vector<InstanceGroup> groups;
    uint64_t groupsFrame = 0;  // the frame `nextGroup` counts in
    size_t nextGroup = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // per submesh: first index, count
};

// Merged scenery: its own vertices (world space, float colours) and one instance that places
// nothing and tints nothing, so the lit program draws it unchanged.
struct GpuBatch {
    GLuint vao = 0, vbo = 0, ibo = 0, instanceVbo = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
    GLsizei indexCount = 0;
};

// GPU copy of one Texture, with the same version and last-use bookkeeping as GpuMesh. An id of 0
// means no GL texture has been generated yet.
struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
};

// What the renderer last told GL, so that a call that would change nothing is not made, and a
// count of the calls that were made. Nothing else in the process talks to this context.
class GlCache {
public:
    uint64_t calls = 0;
    uint64_t draws = 0;
    uint64_t triangles = 0;  // handed to the rasteriser, instances counted
    bool timing = false;
    double glSeconds = 0.0;

    // Any GL call, counted (and timed when asked).
    template <class F, class... A>
    void Call(F&& f, A... args) {
        ++calls;
        if (!timing) {
            f(args...);
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        f(args...);
        glSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    void Draw(GLsizei count, uint32_t first) {
        ++draws;
        triangles += uint64_t(count) / 3;
        Call(glDrawElements, GL_TRIANGLES, count, GL_UNSIGNED_INT,
             reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(uint32_t)));
    }
    void DrawInstanced(GLsizei count, uint32_t first, GLsizei instances) {
        ++draws;
        triangles += uint64_t(count) / 3 * uint64_t(instances);
        Call(glDrawElementsInstanced, GL_TRIANGLES, count, GL_UNSIGNED_INT,
             reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(uint32_t)), instances);
    }

    void UseProgram(GLuint id) {
        if (program_ == id) return;
        program_ = id;
        Call(glUseProgram, id);
    }
    void BindVertexArray(GLuint id) {
        if (vao_ == id) return;
        vao_ = id;
        Call(glBindVertexArray, id);
    }
    void BindArrayBuffer(GLuint id) {
        if (arrayBuffer_ == id) return;
        arrayBuffer_ = id;
        Call(glBindBuffer, GL_ARRAY_BUFFER, id);
    }
    // Unit 0 is the only texture unit the shaders sample.
    void BindTexture(GLuint id) {
        if (texture_ == id) return;
        texture_ = id;
        Call(glBindTexture, GL_TEXTURE_2D, id);
    }
    // A texture deleted behind the cache's back must not be taken for the bound one later.
    void Forget(GLuint textureId) {
        if (texture_ == textureId) texture_ = kUnknown;
    }
    void ForgetVertexArray(GLuint id) {
        if (vao_ == id) vao_ = kUnknown;
    }
    void Enable(GLenum cap, bool on) {
        const int i = CapIndex(cap);
        if (capabilities_[i] == int(on)) return;
        capabilities_[i] = on;
        Call(on ? glEnable : glDisable, cap);
    }
    void DepthMask(bool on) {
        if (depthMask_ == int(on)) return;
        depthMask_ = on;
        Call(glDepthMask, on ? GL_TRUE : GL_FALSE);
    }
    void Viewport(int x, int y, int w, int h) {
        if (Same(viewport_, x, y, w, h)) return;
        Call(glViewport, x, y, w, h);
    }
    void Scissor(int x, int y, int w, int h) {
        if (Same(scissor_, x, y, w, h)) return;
        Call(glScissor, x, y, w, h);
    }
    void ClearColor(float r, float g, float b) {
        if (clearColor_[0] == r && clearColor_[1] == g && clearColor_[2] == b) return;
        clearColor_[0] = r;
        clearColor_[1] = g;
        clearColor_[2] = b;
        Call(glClearColor, r, g, b, 1.0f);
    }
    // Floats of a uniform of the current program by location: a vector, a matrix or an array of
    // vec4 (`kind` picks the call); unchanged values are not sent again.
    enum class Kind : uint8_t { Vec3, Mat4 };
    void Uniform(GLint location, Kind kind, const float* values, int floats) {
        if (location < 0) return;
        std::vector<float>& cached = uniforms_[{program_, location}];
        if (cached.size() == size_t(floats) && std::equal(values, values + floats, cached.begin())) return;
        cached.assign(values, values + floats);
        switch (kind) {
            case Kind::Vec3: Call(glUniform3fv, location, 1, values); break;
            case Kind::Mat4: Call(glUniformMatrix4fv, location, 1, GL_FALSE, values); break;
        }
    }

private:
    static constexpr GLuint kUnknown = ~0u;
    static int CapIndex(GLenum cap) {
        switch (cap) {
            case GL_DEPTH_TEST: return 0;
            case GL_CULL_FACE: return 1;
            case GL_BLEND: return 2;
            case GL_SCISSOR_TEST: return 3;
            default: return 4;  // GL_POLYGON_OFFSET_FILL
        }
    }
    static bool Same(int (&cached)[4], int x, int y, int w, int h) {
        if (cached[0] == x && cached[1] == y && cached[2] == w && cached[3] == h) return true;
        cached[0] = x;
        cached[1] = y;
        cached[2] = w;
        cached[3] = h;
        return false;
    }
    GLuint program_ = kUnknown, vao_ = kUnknown, arrayBuffer_ = kUnknown, texture_ = kUnknown;
    int capabilities_[5] = {-1, -1, -1, -1, -1};
    int depthMask_ = -1;
    int viewport_[4] = {-1, -1, -1, -1};
    int scissor_[4] = {-1, -1, -1, -1};
    float clearColor_[3] = {-1.0f, -1.0f, -1.0f};
    std::map<std::pair<GLuint, GLint>, std::vector<float>> uniforms_;
};

// Floats of one instance of a lit draw (nine vec4).
constexpr GLuint kInstanceFloats = 36;

// Caches whose owner has not been drawn for this many frames let go of their GPU copy.
constexpr uint64_t kEvictAfterFrames = 300;

// Frames between two looks at the GL error state.
constexpr uint64_t kErrorCheckFrames = 60;

// The largest GL texture side, never below what ES 3.0 promises.
int MaxTextureSide() {
    GLint side = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return std::max(2048, static_cast<int>(side));
}

}  // namespace

struct GlesRenderer::Impl {
    LitProgram lit;
    SpriteProgram sprite;
    // Sprites of the shadows, the billboards and the overlay, each in buffers of its own so that a
    // list that did not change since the last frame is not sent again.
    struct SpriteStream {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<SpriteVertex> sentVertices;
        std::vector<uint32_t> sentIndices;
    };
    SpriteStream shadowStream, billboardStream, overlayStream;
    GLuint white = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuBatch> batches;
    std::unordered_map<uint64_t, GpuTexture> textures;
    uint64_t frameCounter = 0;
    int width = 0, height = 0;
    CapturedImage captured;
    bool hasCapture = false;
    bool reportedError = false;
    SpriteList shadowList;
    GlCache gl;
    GlesRenderer::Stats last;
    std::vector<uint32_t> order;  // opaque draws in submission order
    std::vector<float> instances;  // kInstanceFloats per instance of the group being gathered
    SpriteAtlas atlas{MaxTextureSide()};
    GLuint atlasTexture = 0;
    std::vector<SpriteVertex> spriteVertices;  // a list's vertices with atlas coordinates
    std::vector<uint8_t> remapped;              // per vertex: already in atlas coordinates
    std::vector<uint8_t> inAtlas;               // per batch

    ~Impl() {
        for (auto& [id, m] : meshes)
            Release(m);
        for (auto& [id, b] : batches)
            Release(b);
        for (auto& [id, t] : textures)
            glDeleteTextures(1, &t.id);
        for (SpriteStream* stream : {&shadowStream, &billboardStream, &overlayStream}) {
            glDeleteVertexArrays(1, &stream->vao);
            glDeleteBuffers(1, &stream->vbo);
            glDeleteBuffers(1, &stream->ibo);
        }
        glDeleteTextures(1, &white);
        glDeleteTextures(1, &atlasTexture);
        glDeleteProgram(lit.id);
        glDeleteProgram(sprite.id);
    }

    void Release(GpuMesh& m) {
        for (InstanceGroup& g : m.groups) {
            gl.ForgetVertexArray(g.vao);
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.buffer);
        }
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

    void Release(GpuBatch& b) {
        gl.ForgetVertexArray(b.vao);
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
        glDeleteBuffers(1, &b.instanceVbo);
    }

    int cachedPrograms = 0;

    bool Init(const std::string& programCache, std::string& error) {
        ProgramCache programs(programCache);
        lit.id = programs.Program("lit", kLitVertex, kLitFragment, error);
        if (!lit.id) return false;
        lit.viewProjection = glGetUniformLocation(lit.id, "uViewProjection");
        lit.texture = glGetUniformLocation(lit.id, "uTexture");
        lit.lightDirection = glGetUniformLocation(lit.id, "uLightDirection");
        lit.lightColor = glGetUniformLocation(lit.id, "uLightColor");
        lit.sky = glGetUniformLocation(lit.id, "uSkyAmbient");
        lit.ground = glGetUniformLocation(lit.id, "uGroundAmbient");

        sprite.id = programs.Program("sprite", kSpriteVertex, kSpriteFragment, error);
        if (!sprite.id) return false;
        cachedPrograms = programs.loaded();
        sprite.viewProjection = glGetUniformLocation(sprite.id, "uViewProjection");
        sprite.texture = glGetUniformLocation(sprite.id, "uTexture");

        // Both programs sample unit 0, the only one the renderer binds to.
        glUseProgram(lit.id);
        glUniform1i(lit.texture, 0);
        glUseProgram(sprite.id);
        glUniform1i(sprite.texture, 0);
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);

        for (SpriteStream* stream : {&shadowStream, &billboardStream, &overlayStream}) {
            glGenVertexArrays(1, &stream->vao);
            glGenBuffers(1, &stream->vbo);
            glGenBuffers(1, &stream->ibo);
            glBindVertexArray(stream->vao);
            glBindBuffer(GL_ARRAY_BUFFER, stream->vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream->ibo);
            const GLsizei stride = sizeof(SpriteVertex);
            auto attr = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, size_t offset) {
                glEnableVertexAttribArray(index);
                glVertexAttribPointer(index, size, type, normalized, stride, reinterpret_cast<const void*>(offset));
            };
            attr(0, 3, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, position));
            attr(1, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, uv));
            attr(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SpriteVertex, color));
            attr(3, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, local));
            attr(4, 4, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, params));
            attr(5, 4, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, extra));
        }
        glBindVertexArray(0);

        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        const uint8_t px[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Fixed for the renderer's life.
        glFrontFace(GL_CW);  // front faces wind clockwise on screen (see Mesh)
        glCullFace(GL_BACK);
        glDepthFunc(GL_LEQUAL);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glPolygonOffset(-1.0f, -4.0f);
        const GLenum status = glGetError();
        if (status != GL_NO_ERROR) {
            error = "GL error " + std::to_string(status) + " while setting up the renderer";
            return false;
        }
        return true;
    }

    // A vertex array over the mesh's vertices and a new instance buffer.
    InstanceGroup& AddGroup(GpuMesh& gpu) {
        InstanceGroup& g = gpu.groups.emplace_back();
        gl.Call(glGenVertexArrays, 1, &g.vao);
        gl.Call(glGenBuffers, 1, &g.buffer);
        gl.BindVertexArray(g.vao);
        gl.BindArrayBuffer(gpu.vbo);
        gl.Call(glBindBuffer, GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        const GLsizei stride = sizeof(MeshVertex);
        auto attr = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, size_t offset) {
            gl.Call(glEnableVertexAttribArray, index);
            gl.Call(glVertexAttribPointer, index, size, type, normalized, stride, reinterpret_cast<const void*>(offset));
        };
        attr(0, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, position));
        attr(1, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, normal));
        attr(2, 2, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, uv));
        attr(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(MeshVertex, color));
        // Locations 4-12: one vec4 each from the group's instance buffer, stepping per instance.
        gl.BindArrayBuffer(g.buffer);
        for (GLuint i = 0; i < kInstanceFloats / 4; ++i) {
            gl.Call(glEnableVertexAttribArray, 4 + i);
            gl.Call(glVertexAttribPointer, 4 + i, 4, GLenum(GL_FLOAT), GLboolean(GL_FALSE),
                    GLsizei(kInstanceFloats * sizeof(float)), reinterpret_cast<const void*>(size_t(i) * 4 * sizeof(float)));
            gl.Call(glVertexAttribDivisor, 4 + i, 1);
        }
        return g;
    }

    // The next group of the mesh's instances in this frame.
    InstanceGroup& NextGroup(GpuMesh& gpu) {
        if (gpu.groupsFrame != frameCounter) {
            gpu.groupsFrame = frameCounter;
            gpu.nextGroup = 0;
        }
        const size_t k = gpu.nextGroup++;
        if (k < gpu.groups.size()) return gpu.groups[k];
        if (gpu.groups.size() >= kMaxInstanceGroups) return gpu.groups.back();
        return AddGroup(gpu);
    }

    GpuMesh& Upload(const Mesh& mesh) {
        GpuMesh& gpu = meshes[mesh.id()];
        gpu.lastUsed = frameCounter;
        if (gpu.vbo && gpu.version == mesh.version()) return gpu;
        if (!gpu.vbo) {
            gl.Call(glGenBuffers, 1, &gpu.vbo);
            gl.Call(glGenBuffers, 1, &gpu.ibo);
        }
        // The index buffer is bound through a vertex array of the mesh.
        gl.BindVertexArray(gpu.groups.empty() ? AddGroup(gpu).vao : gpu.groups.front().vao);
        gl.BindArrayBuffer(gpu.vbo);
        std::vector<uint32_t> indices;
        gpu.ranges.clear();
        for (const auto& sub : mesh.submeshes) {
            gpu.ranges.emplace_back(static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(sub.size()));
            indices.insert(indices.end(), sub.begin(), sub.end());
        }
        gl.Call(glBufferData, GL_ARRAY_BUFFER,
                static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                static_cast<const void*>(mesh.vertices.data()), GLenum(GL_STATIC_DRAW));
        gl.Call(glBufferData, GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                static_cast<const void*>(indices.data()), GLenum(GL_STATIC_DRAW));
        gpu.version = mesh.version();
        return gpu;
    }

    GpuBatch& Upload(const StaticBatch& batch) {
        GpuBatch& gpu = batches[batch.id];
        gpu.lastUsed = frameCounter;
        if (gpu.vao && gpu.version == batch.version) return gpu;
        if (!gpu.vao) {
            gl.Call(glGenVertexArrays, 1, &gpu.vao);
            gl.Call(glGenBuffers, 1, &gpu.vbo);
            gl.Call(glGenBuffers, 1, &gpu.ibo);
            gl.Call(glGenBuffers, 1, &gpu.instanceVbo);
            gl.BindVertexArray(gpu.vao);
            gl.BindArrayBuffer(gpu.vbo);
            gl.Call(glBindBuffer, GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
            const GLsizei stride = sizeof(BatchVertex);
            auto attr = [&](GLuint index, GLint size, size_t offset) {
                gl.Call(glEnableVertexAttribArray, index);
                gl.Call(glVertexAttribPointer, index, size, GLenum(GL_FLOAT), GLboolean(GL_FALSE), stride,
                        reinterpret_cast<const void*>(offset));
            };
            attr(0, 3, offsetof(BatchVertex, position));
            attr(1, 3, offsetof(BatchVertex, normal));
            attr(2, 2, offsetof(BatchVertex, uv));
            attr(3, 4, offsetof(BatchVertex, color));
            gl.BindArrayBuffer(gpu.instanceVbo);
            for (GLuint i = 0; i < kInstanceFloats / 4; ++i) {
                gl.Call(glEnableVertexAttribArray, 4 + i);
                gl.Call(glVertexAttribPointer, 4 + i, 4, GLenum(GL_FLOAT), GLboolean(GL_FALSE),
                        GLsizei(kInstanceFloats * sizeof(float)),
                        reinterpret_cast<const void*>(size_t(i) * 4 * sizeof(float)));
                gl.Call(glVertexAttribDivisor, 4 + i, 1);
            }
            // Identity model and normal matrix (lit in the first column's w), white, no light ray.
            float instance[kInstanceFloats] = {};
            for (int i = 0; i < 4; ++i)
                instance[i * 5] = 1.0f;
            for (int i = 0; i < 3; ++i)
                instance[16 + i * 5] = 1.0f;
            instance[19] = batch.shader == ShaderKind::Lit ? 1.0f : 0.0f;
            for (int i = 28; i < 32; ++i)
                instance[i] = 1.0f;
            gl.Call(glBufferData, GL_ARRAY_BUFFER, GLsizeiptr(sizeof instance), static_cast<const void*>(instance),
                    GLenum(GL_STATIC_DRAW));
            gl.BindArrayBuffer(gpu.vbo);
        } else {
            gl.BindVertexArray(gpu.vao);
            gl.BindArrayBuffer(gpu.vbo);
        }
        gl.Call(glBufferData, GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(BatchVertex)),
                static_cast<const void*>(batch.vertices.data()), GLenum(GL_STATIC_DRAW));
        gl.Call(glBufferData, GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices.size() * sizeof(uint32_t)),
                static_cast<const void*>(batch.indices.data()), GLenum(GL_STATIC_DRAW));
        gpu.indexCount = static_cast<GLsizei>(batch.indices.size());
        gpu.version = batch.version;
        return gpu;
    }

    GLuint TextureFor(const Texture* texture) {
        if (!texture || texture->width() <= 0 || texture->height() <= 0) return white;
        GpuTexture& gpu = textures[texture->id()];
        gpu.lastUsed = frameCounter;
        if (gpu.id && gpu.version == texture->version()) return gpu.id;
        if (!gpu.id) gl.Call(glGenTextures, 1, &gpu.id);
        gl.BindTexture(gpu.id);
        if (texture->isCoverage()) {
            // Read as white with the coverage for alpha. WebGL 2 has no texture swizzle, so the texels
            // are luminance (always full) and alpha, which both GLES 3 and WebGL 2 sample that way.
            const std::vector<uint8_t>& alpha = texture->alpha();
            std::vector<uint8_t> texels(alpha.size() * 2, 255);
            for (size_t i = 0; i < alpha.size(); ++i)
                texels[2 * i + 1] = alpha[i];
            gl.Call(glTexImage2D, GL_TEXTURE_2D, 0, GLint(GL_LUMINANCE_ALPHA), texture->width(), texture->height(), 0,
                    GLenum(GL_LUMINANCE_ALPHA), GLenum(GL_UNSIGNED_BYTE), static_cast<const void*>(texels.data()));
        } else {
            gl.Call(glTexImage2D, GL_TEXTURE_2D, 0, GLint(GL_RGBA), texture->width(), texture->height(), 0,
                    GLenum(GL_RGBA), GLenum(GL_UNSIGNED_BYTE),
                    static_cast<const void*>(texture->pixels().data()));
        }
        const GLint filter = texture->linearFilter ? GL_LINEAR : GL_NEAREST;
        gl.Call(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl.Call(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl.Call(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(GL_CLAMP_TO_EDGE));
        gl.Call(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(GL_CLAMP_TO_EDGE));
        gpu.version = texture->version();
        texture->ReleasePixels();  // read from its file again if ever needed
        return gpu.id;
    }

    void Evict() {
        for (auto it = batches.begin(); it != batches.end();) {
            if (frameCounter - it->second.lastUsed > kEvictAfterFrames) {
                Release(it->second);
                it = batches.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frameCounter - it->second.lastUsed > kEvictAfterFrames) {
                Release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (frameCounter - it->second.lastUsed > kEvictAfterFrames) {
                gl.Forget(it->second.id);
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Appends a draw's instance data: model, normal matrix (lit in the first column's w), colour,
    // light ray.
    void AddInstance(const MeshDraw& d) {
        const size_t at = instances.size();
        instances.resize(at + kInstanceFloats);
        float* u = &instances[at];
        std::memcpy(u, d.model.m.data(), sizeof(float) * 16);
        NormalMatrixOf(d.model, u + 16);
        u[19] = d.material->shader == ShaderKind::Lit ? 1.0f : 0.0f;
        u[23] = u[27] = 0.0f;
        u[28] = d.color.r;
        u[29] = d.color.g;
        u[30] = d.color.b;
        u[31] = d.color.a;
        float offset = 0.0f;
        if (DrawFloat(d, Material::kLightRayOffset, offset)) {
            float rayWidth = Material::kLightRayDefaultWidth, strength = Material::kLightRayDefaultStrength;
            DrawFloat(d, Material::kLightRayWidth, rayWidth);
            DrawFloat(d, Material::kLightRayStrength, strength);
            u[32] = 1.0f;
            u[33] = offset * Material::kLightRayOffsetScale;
            u[34] = rayWidth;
            u[35] = strength;
        } else {
            u[32] = u[33] = u[34] = u[35] = 0.0f;
        }
    }

    // Draws `draws[order[i]]` for i in order: neighbours with the same mesh slot and texture go
    // out as one instanced draw.
    template <class Index>
    void DrawMeshList(const std::vector<MeshDraw>& draws, size_t n, Index index) {
        size_t i = 0;
        while (i < n) {
            const MeshDraw& d = draws[index(i)];
            ++i;
            if (!d.mesh || !d.material) continue;
            GpuMesh& gpu = Upload(*d.mesh);
            if (d.submesh < 0 || d.submesh >= static_cast<int>(gpu.ranges.size())) continue;
            const auto [first, count] = gpu.ranges[static_cast<size_t>(d.submesh)];
            if (count == 0) continue;
            const GLuint texture = TextureFor(d.material->mainTexture.get());
            instances.clear();
            AddInstance(d);
            while (i < n) {
                const MeshDraw& next = draws[index(i)];
                if (next.mesh != d.mesh || next.submesh != d.submesh || !next.material ||
                    next.material->mainTexture.get() != d.material->mainTexture.get())
                    break;
                AddInstance(next);
                ++i;
            }
            InstanceGroup& group = NextGroup(gpu);
            if (group.sent.size() != instances.size() ||
                std::memcmp(group.sent.data(), instances.data(), instances.size() * sizeof(float)) != 0) {
                gl.BindArrayBuffer(group.buffer);
                gl.Call(glBufferData, GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
                        static_cast<const void*>(instances.data()), GLenum(GL_STREAM_DRAW));
                group.sent.assign(instances.begin(), instances.end());
            }
            gl.BindTexture(texture);
            gl.BindVertexArray(group.vao);
            gl.DrawInstanced(static_cast<GLsizei>(count), first,
                             static_cast<GLsizei>(instances.size() / kInstanceFloats));
        }
    }

    void UseLit(const Matrix4x4& viewProjection, const LightingData& light) {
        gl.UseProgram(lit.id);
        gl.Uniform(lit.viewProjection, GlCache::Kind::Mat4, viewProjection.m.data(), 16);
        const Vector3 dir = light.direction.normalized();
        const float values[4][3] = {{dir.x, dir.y, dir.z},
                                    {light.color.r, light.color.g, light.color.b},
                                    {light.skyAmbient.r, light.skyAmbient.g, light.skyAmbient.b},
                                    {light.groundAmbient.r, light.groundAmbient.g, light.groundAmbient.b}};
        gl.Uniform(lit.lightDirection, GlCache::Kind::Vec3, values[0], 3);
        gl.Uniform(lit.lightColor, GlCache::Kind::Vec3, values[1], 3);
        gl.Uniform(lit.sky, GlCache::Kind::Vec3, values[2], 3);
        gl.Uniform(lit.ground, GlCache::Kind::Vec3, values[3], 3);
    }

    // Opaque draws go by texture and mesh, so that repeated meshes become one instanced draw and
    // binds change as seldom as possible; the depth buffer makes their order invisible. Within a
    // group they stay front to back.
    void DrawOpaque(const std::vector<const StaticBatch*>& merged, const std::vector<MeshDraw>& draws,
                    const Matrix4x4& viewProjection, const LightingData& light) {
        if (merged.empty() && draws.empty()) return;
        UseLit(viewProjection, light);
        // Merged scenery first: one draw per batch, its instance fixed at upload.
        for (const StaticBatch* batch : merged) {
            if (!batch || batch->indices.empty()) continue;
            GpuBatch& gpu = Upload(*batch);
            gl.BindTexture(TextureFor(batch->texture.get()));
            gl.BindVertexArray(gpu.vao);
            gl.DrawInstanced(gpu.indexCount, 0, 1);
        }
        if (draws.empty()) return;
        order.resize(draws.size());
        for (uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        auto textureOf = [](const MeshDraw& d) -> uint64_t {
            const Texture* t = d.material ? d.material->mainTexture.get() : nullptr;
            return t ? t->id() : 0;
        };
        // Ties keep submission order through the index, as a stable sort would, without its buffer.
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            const MeshDraw& x = draws[a];
            const MeshDraw& y = draws[b];
            const uint64_t tx = textureOf(x), ty = textureOf(y);
            if (tx != ty) return tx < ty;
            const uint64_t mx = x.mesh ? x.mesh->id() : 0, my = y.mesh ? y.mesh->id() : 0;
            if (mx != my) return mx < my;
            if (x.submesh != y.submesh) return x.submesh < y.submesh;
            return a < b;
        });
        DrawMeshList(draws, order.size(), [&](size_t i) { return order[i]; });
    }

    // Transparent draws keep their back-to-front order; only neighbours are instanced together.
    void DrawTransparent(const std::vector<MeshDraw>& draws, const Matrix4x4& viewProjection,
                         const LightingData& light) {
        if (draws.empty()) return;
        UseLit(viewProjection, light);
        DrawMeshList(draws, draws.size(), [](size_t i) { return i; });
    }

    // Brings the GPU page up to date with the atlas: a new size allocates it afresh.
    void SyncAtlas() {
        const bool resized = atlas.resized();
        std::vector<SpriteAtlas::Upload> uploads = atlas.TakeUploads();
        if (!resized && uploads.empty()) return;
        if (!atlasTexture) {
            gl.Call(glGenTextures, 1, &atlasTexture);
            gl.BindTexture(atlasTexture);
            gl.Call(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(GL_LINEAR));
            gl.Call(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(GL_LINEAR));
            gl.Call(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(GL_CLAMP_TO_EDGE));
            gl.Call(glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(GL_CLAMP_TO_EDGE));
        }
        gl.BindTexture(atlasTexture);
        if (resized)
            gl.Call(glTexImage2D, GL_TEXTURE_2D, 0, GLint(GL_RGBA), atlas.width(), atlas.height(), 0, GLenum(GL_RGBA),
                    GLenum(GL_UNSIGNED_BYTE), static_cast<const void*>(nullptr));
        for (const SpriteAtlas::Upload& u : uploads)
            gl.Call(glTexSubImage2D, GL_TEXTURE_2D, 0, u.x, u.y, u.width, u.height, GLenum(GL_RGBA),
                    GLenum(GL_UNSIGNED_BYTE), static_cast<const void*>(u.rgba.data()));
    }

    // The list's vertices with the texture coordinates of batches in the atlas moved into it.
    void RemapToAtlas(const SpriteList& list) {
        spriteVertices.assign(list.vertices.begin(), list.vertices.end());
        remapped.assign(list.vertices.size(), 0);
        const float pageW = float(atlas.width()), pageH = float(atlas.height());
        for (size_t b = 0; b < list.batches.size(); ++b) {
            if (!inAtlas[b]) continue;
            const SpriteBatch& batch = list.batches[b];
            const SpriteAtlas::Place* p = atlas.Find(batch.texture.get());
            if (!p) {
                inAtlas[b] = 0;
                continue;
            }
            const size_t end = std::min<size_t>(list.indices.size(), size_t(batch.firstIndex) + batch.indexCount);
            for (size_t i = batch.firstIndex; i < end; ++i) {
                const uint32_t k = list.indices[i];
                if (k >= spriteVertices.size() || remapped[k]) continue;
                remapped[k] = 1;
                SpriteVertex& v = spriteVertices[k];
                v.uv = {(float(p->x) + v.uv.x * float(p->width)) / pageW,
                        (float(p->y) + v.uv.y * float(p->height)) / pageH};
                v.extra[3] = float(p->channel);
            }
        }
    }

    // Scissor rectangles are in pixels of the whole frame; `scissorBase` is the view's own rect so
    // that a clipped batch never draws outside it. Batches whose textures are in the atlas and that
    // share a clip rectangle go out as one draw.
    void DrawSprites(const SpriteList& list, const Matrix4x4& viewProjection, const int baseScissor[4],
                     SpriteStream& stream) {
        if (list.empty()) return;
        // Every texture into the atlas first: packing one may move the others.
        inAtlas.assign(list.batches.size(), 0);
        for (size_t b = 0; b < list.batches.size(); ++b)
            inAtlas[b] = list.batches[b].indexCount == 0 || atlas.Add(list.batches[b].texture, frameCounter);
        SyncAtlas();
        RemapToAtlas(list);

        gl.UseProgram(sprite.id);
        gl.Uniform(sprite.viewProjection, GlCache::Kind::Mat4, viewProjection.m.data(), 16);
        gl.BindVertexArray(stream.vao);
        auto same = [](const auto& sent, const auto& now) {
            return sent.size() == now.size() && std::memcmp(sent.data(), now.data(), now.size() * sizeof(now[0])) == 0;
        };
        if (!same(stream.sentVertices, spriteVertices)) {
            gl.BindArrayBuffer(stream.vbo);
            gl.Call(glBufferData, GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVertices.size() * sizeof(SpriteVertex)),
                    static_cast<const void*>(spriteVertices.data()), GLenum(GL_STREAM_DRAW));
            stream.sentVertices.assign(spriteVertices.begin(), spriteVertices.end());
        }
        if (!same(stream.sentIndices, list.indices)) {
            gl.Call(glBufferData, GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                    static_cast<const void*>(list.indices.data()), GLenum(GL_STREAM_DRAW));
            stream.sentIndices.assign(list.indices.begin(), list.indices.end());
        }
        auto scissorOf = [&](const SpriteBatch& b, int (&out)[4]) {
            if (!b.clipped) {
                std::copy(baseScissor, baseScissor + 4, out);
                return true;
            }
            const int x0 = std::max(baseScissor[0], static_cast<int>(std::floor(b.clip.xMin())));
            const int y0 = std::max(baseScissor[1], static_cast<int>(std::floor(b.clip.yMin())));
            const int x1 = std::min(baseScissor[0] + baseScissor[2], static_cast<int>(std::ceil(b.clip.xMax())));
            const int y1 = std::min(baseScissor[1] + baseScissor[3], static_cast<int>(std::ceil(b.clip.yMax())));
            out[0] = x0;
            out[1] = y0;
            out[2] = x1 - x0;
            out[3] = y1 - y0;
            return x1 > x0 && y1 > y0;
        };
        size_t b = 0;
        while (b < list.batches.size()) {
            const SpriteBatch& first = list.batches[b];
            int rect[4];
            const bool visible = first.indexCount > 0 && scissorOf(first, rect);
            const bool pooled = inAtlas[b];
            uint32_t count = first.indexCount;
            ++b;
            // Neighbours in the atlas under the same scissor continue the same draw.
            while (pooled && visible && b < list.batches.size() && inAtlas[b] &&
                   list.batches[b].firstIndex == first.firstIndex + count) {
                const SpriteBatch& next = list.batches[b];
                int nextRect[4];
                if (next.indexCount > 0 && !(scissorOf(next, nextRect) && std::equal(rect, rect + 4, nextRect)))
                    break;
                count += next.indexCount;
                ++b;
            }
            if (!visible) continue;
            gl.Scissor(rect[0], rect[1], rect[2], rect[3]);
            gl.BindTexture(pooled ? atlasTexture : TextureFor(first.texture.get()));
            // Uploads in TextureFor may have bound another vertex array's state: keep ours.
            gl.BindVertexArray(stream.vao);
            gl.Draw(static_cast<GLsizei>(count), first.firstIndex);
        }
        gl.Scissor(baseScissor[0], baseScissor[1], baseScissor[2], baseScissor[3]);
    }

    // Flat soft discs lying on the ground.
    void BuildShadows(const std::vector<ShadowDraw>& shadows) {
        // Starting empty keeps an earlier view's shadows out of this one.
        shadowList.Clear();
        for (const ShadowDraw& s : shadows) {
            SpriteVertex v;
            v.color = Color(0.0f, 0.0f, 0.0f, s.strength).ToRGBA8();
            // Equal half sizes make the shape a circle; the shader fades it smoothly from the
            // centre to nothing at the radius.
            v.params[0] = s.radius;
            v.params[1] = s.radius;
            v.extra[0] = float(static_cast<int>(ShapeKind::SoftDisc));
            SpriteVertex c[4] = {v, v, v, v};
            // Corner signs in the ground plane. A shadow of radius 2 at (5, 0, 3) spans x 3 to 7
            // and z 1 to 5, while its local coordinates run from -2 to 2 around the centre.
            const float sx[4] = {-1, -1, 1, 1}, sz[4] = {-1, 1, 1, -1};
            for (int i = 0; i < 4; ++i) {
                c[i].position = s.position + Vector3(sx[i] * s.radius, 0.0f, sz[i] * s.radius);
                c[i].local = {sx[i] * s.radius, sz[i] * s.radius};
                c[i].uv = {0.5f, 0.5f};
            }
            shadowList.AddQuad(nullptr, c);
        }
    }

    void RenderView(const CameraView& view, const LightingData& lighting) {
        const int rect[4] = {view.x, view.y, std::max(0, view.width), std::max(0, view.height)};
        if (rect[2] == 0 || rect[3] == 0) return;
        gl.Viewport(rect[0], rect[1], rect[2], rect[3]);
        gl.Scissor(rect[0], rect[1], rect[2], rect[3]);
        gl.DepthMask(true);
        if (view.clearColor) {
            gl.ClearColor(view.background.r, view.background.g, view.background.b);
            gl.Call(glClear, GLbitfield(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
        } else {
            gl.Call(glClear, GLbitfield(GL_DEPTH_BUFFER_BIT));
        }
        const Matrix4x4 viewProjection = view.projection * view.view;

        gl.Enable(GL_DEPTH_TEST, true);
        gl.Enable(GL_CULL_FACE, true);
        gl.Enable(GL_BLEND, false);
        DrawOpaque(view.batches, view.opaque, viewProjection, lighting);

        gl.Enable(GL_BLEND, true);
        gl.DepthMask(false);
        if (!view.shadows.empty()) {
            BuildShadows(view.shadows);
            gl.Enable(GL_CULL_FACE, false);
            gl.Enable(GL_POLYGON_OFFSET_FILL, true);
            DrawSprites(shadowList, viewProjection, rect, shadowStream);
            gl.Enable(GL_POLYGON_OFFSET_FILL, false);
        }
        if (!view.transparent.empty()) {
            gl.Enable(GL_CULL_FACE, true);
            DrawTransparent(view.transparent, viewProjection, lighting);
        }
        if (!view.billboards.empty()) {
            gl.Enable(GL_CULL_FACE, false);
            DrawSprites(view.billboards, viewProjection, rect, billboardStream);
        }
    }
};

// Both are defined here, where Impl is a complete type, because unique_ptr needs that to destroy
// it.
GlesRenderer::GlesRenderer() : impl_(std::make_unique<Impl>()) {}
GlesRenderer::~GlesRenderer() = default;

std::unique_ptr<GlesRenderer> GlesRenderer::Create(std::string& error, const std::string& programCache) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "no current OpenGL ES context";
        return nullptr;
    }
    std::unique_ptr<GlesRenderer> renderer(new GlesRenderer());
    if (!renderer->impl_->Init(programCache, error)) return nullptr;
    return renderer;
}

std::string GlesRenderer::description() const {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r ? r : "?") + ", " + (v ? v : "?");
}

void GlesRenderer::Render(const RenderFrame& frame) {
    Impl& d = *impl_;
    ++d.frameCounter;
    d.width = std::max(0, frame.width);
    d.height = std::max(0, frame.height);
    const int full[4] = {0, 0, d.width, d.height};

    const auto started = std::chrono::steady_clock::now();
    const uint64_t callsBefore = d.gl.calls, drawsBefore = d.gl.draws, trianglesBefore = d.gl.triangles;
    const double glBefore = d.gl.glSeconds;
    d.gl.Enable(GL_SCISSOR_TEST, true);
    d.gl.Viewport(0, 0, d.width, d.height);
    d.gl.Scissor(0, 0, d.width, d.height);
    d.gl.DepthMask(true);
    // A first camera that clears the whole frame leaves nothing for a clear of the frame's own.
    const CameraView* first = frame.views.empty() ? nullptr : &frame.views.front();
    const bool covered = first && first->clearColor && first->x <= 0 && first->y <= 0 &&
                         first->x + first->width >= d.width && first->y + first->height >= d.height;
    if (!covered) {
        d.gl.ClearColor(frame.clearWithoutCamera.r, frame.clearWithoutCamera.g, frame.clearWithoutCamera.b);
        d.gl.Call(glClear, GLbitfield(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    }

    for (const CameraView& view : frame.views)
        d.RenderView(view, frame.lighting);

    if (frame.overlay && !frame.overlay->empty()) {
        d.gl.Viewport(0, 0, d.width, d.height);
        d.gl.Enable(GL_DEPTH_TEST, false);
        d.gl.Enable(GL_CULL_FACE, false);
        d.gl.Enable(GL_BLEND, true);
        const Matrix4x4 pixels = Matrix4x4::Ortho(0.0f, float(d.width), 0.0f, float(d.height), -1.0f, 1.0f);
        d.DrawSprites(*frame.overlay, pixels, full, d.overlayStream);
    }
    // The driver starts drawing now, while the frame's end-of-frame work runs, not at the swap.
    d.gl.Call(glFlush);
    d.last.glCalls = d.gl.calls - callsBefore;
    d.last.draws = d.gl.draws - drawsBefore;
    d.last.triangles = d.gl.triangles - trianglesBefore;
    d.last.glSeconds = d.gl.glSeconds - glBefore;
    d.last.renderSeconds =
        d.gl.timing ? std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() : 0.0;

    if (captureFrames_ && d.width > 0 && d.height > 0) {
        CapturedImage& img = d.captured;
        img.width = d.width;
        img.height = d.height;
        const size_t row = static_cast<size_t>(d.width) * 4;
        std::vector<uint8_t> bottomUp(row * static_cast<size_t>(d.height));
        glReadPixels(0, 0, d.width, d.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        img.rgba.resize(bottomUp.size());
        for (int y = 0; y < d.height; ++y)
            std::memcpy(&img.rgba[static_cast<size_t>(y) * row],
                        &bottomUp[static_cast<size_t>(d.height - 1 - y) * row], row);
        d.hasCapture = true;
    }
    if (d.frameCounter % 60 == 0) d.Evict();
    // Asking for the error waits for the GPU to finish the frame (in a browser, a round trip to its
    // GPU process), so it is asked on the first frame and then once a second of frames; GL keeps an
    // error until it is asked, so none is missed, only its frame is known less exactly.
    if (d.frameCounter % kErrorCheckFrames == 1) {
        if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
            // Once per renderer: a broken state repeats every frame and would flood the log.
            if (!d.reportedError)
                Log::Error("Renderer: GL error " + std::to_string(err) + " by frame " +
                           std::to_string(frame.frameNumber));
            d.reportedError = true;
        }
    }
}

GlesRenderer::Stats GlesRenderer::lastFrameStats() const { return impl_->last; }

int GlesRenderer::cachedPrograms() const { return impl_->cachedPrograms; }

void GlesRenderer::SetTiming(bool on) {
    impl_->gl.timing = on;
}

// False until a first frame has been captured. Afterwards it copies the latest captured image,
// even if capturing has since been turned off.
bool GlesRenderer::Capture(CapturedImage& out) {
    if (!impl_->hasCapture) return false;
    out = impl_->captured;
    return true;
}

}  // namespace engine
