/*
 * Draws one frame at a time with two shader programs, one for lit meshes and one for quads whose
 * shapes are computed per pixel. Render clears the frame, runs each camera view in turn, lays the
 * overlay on top, and then optionally reads the pixels back. Meshes and textures are copied to the
 * GPU on first use, keyed by id, and copied again when their version changes. The frame counter
 * stamps each use, and a periodic sweep frees what has gone unused. GL state carries over between
 * steps, so the order of enables, masks and scissor calls matters.
 */
#include "engine/backends/gles/gles_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// The untransformed position is passed on as vLocal, so the shine band is measured in mesh space
// and stays fixed to the mesh as it moves or turns. Normals use their own matrix because uModel
// would tilt them under uneven scale.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vLocal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vLocal = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Ambient light blends by the normal's height: n.y of 1 takes the sky colour, -1 the ground
// colour, 0 an even mix. The shine band is at full strength up to half of its half width, then
// fades out: with z = 0.4 it is full to 0.2 and gone at 0.4. It is mixed in after the lighting, so
// unlit meshes can show it too.
const char* kLitFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
// Shine band: x = on, y = centre along the mesh's x + y diagonal, z = half width, w = strength.
uniform vec4 uLightRay;
in vec3 vLocal;
out vec4 outColor;
void main() {
    vec4 albedo = uColor * vColor * texture(uTexture, vUv);
    vec3 shade = albedo.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        shade = albedo.rgb * (ambient + uLightColor * diffuse);
    }
    if (uLightRay.x > 0.5) {
        float d = abs(vLocal.x + vLocal.y - uLightRay.y);
        float band = 1.0 - smoothstep(uLightRay.z * 0.5, uLightRay.z, d);
        shade = mix(shade, vec3(1.0), clamp(band * uLightRay.w, 0.0, 1.0));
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
    vec4 color = vColor * texture(uTexture, vUv);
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

// Returns 0 on failure, with the driver's log in `error` and the shader object already deleted, so
// the caller has nothing to free. On success the caller owns the shader.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns a linked program owned by the caller, or 0 with `error` filled by whichever stage
// failed. Each failure path deletes what was created before it.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are merely marked for deletion here and go away with the program, so
    // deleting them now covers both the success and the failure path below.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The locations hold no meaningful value until Init has linked the program and looked them up. An
// id of 0 means there is no program.
struct LitProgram {
    GLuint id = 0;
    GLint model, viewProjection, normalMatrix, color, texture, lit, lightDirection, lightColor, sky, ground;
    GLint lightRay;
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

// GPU copy of one Mesh. A vao of 0 means the GL objects do not exist yet; `version` is the mesh
// version last uploaded and `lastUsed` the frame that last asked for it.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // per submesh: first index, count
};

// GPU copy of one Texture, with the same version and last-use bookkeeping as GpuMesh. An id of 0
// means no GL texture has been generated yet.
struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
};

// Caches whose owner has not been drawn for this many frames let go of their GPU copy.
constexpr uint64_t kEvictAfterFrames = 300;

}  // namespace

// Owns the GL objects and the caches. Its methods make GL calls throughout, so the context must be
// current whenever one runs, the destructor included.
struct GlesRenderer::Impl {
    LitProgram lit;
    SpriteProgram sprite;
    GLuint spriteVao = 0, spriteVbo = 0, spriteIbo = 0;
    GLuint white = 0;
    // Keyed by the id of the mesh or texture rather than its address, so the cache never has to
    // touch the source object when it evicts an entry.
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    uint64_t frameCounter = 0;
    int width = 0, height = 0;
    CapturedImage captured;
    bool hasCapture = false;
    bool reportedError = false;
    // Scratch list refilled by BuildShadows for each view that has shadows; its content is valid
    // just until the next refill.
    SpriteList shadowList;

    // Also runs after an Init that stopped halfway: names never created are still 0, and GL
    // ignores 0 in these delete calls.
    ~Impl() {
        for (auto& [id, m] : meshes)
            Release(m);
        for (auto& [id, t] : textures)
            glDeleteTextures(1, &t.id);
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteBuffers(1, &spriteVbo);
        glDeleteBuffers(1, &spriteIbo);
        glDeleteTextures(1, &white);
        glDeleteProgram(lit.id);
        glDeleteProgram(sprite.id);
    }

    // Frees the GL objects but leaves the names in the struct, so the entry must be erased or
    // discarded right afterwards.
    static void Release(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

    // Must succeed before anything is drawn. On failure it returns at once and leaves the objects
    // made so far to the destructor.
    bool Init(std::string& error) {
        lit.id = Link(kLitVertex, kLitFragment, error);
        if (!lit.id) return false;
        lit.model = glGetUniformLocation(lit.id, "uModel");
        lit.viewProjection = glGetUniformLocation(lit.id, "uViewProjection");
        lit.normalMatrix = glGetUniformLocation(lit.id, "uNormalMatrix");
        lit.color = glGetUniformLocation(lit.id, "uColor");
        lit.texture = glGetUniformLocation(lit.id, "uTexture");
        lit.lit = glGetUniformLocation(lit.id, "uLit");
        lit.lightDirection = glGetUniformLocation(lit.id, "uLightDirection");
        lit.lightColor = glGetUniformLocation(lit.id, "uLightColor");
        lit.sky = glGetUniformLocation(lit.id, "uSkyAmbient");
        lit.ground = glGetUniformLocation(lit.id, "uGroundAmbient");
        lit.lightRay = glGetUniformLocation(lit.id, "uLightRay");

        sprite.id = Link(kSpriteVertex, kSpriteFragment, error);
        if (!sprite.id) return false;
        sprite.viewProjection = glGetUniformLocation(sprite.id, "uViewProjection");
        sprite.texture = glGetUniformLocation(sprite.id, "uTexture");

        glGenVertexArrays(1, &spriteVao);
        glGenBuffers(1, &spriteVbo);
        glGenBuffers(1, &spriteIbo);
        // The vertex array records the index buffer binding and, through each attribute pointer,
        // the vertex buffer bound at that moment. Both buffers therefore have to be bound before
        // the attributes are set up.
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
        const GLsizei stride = sizeof(SpriteVertex);
        auto attr = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, type, normalized, stride,
                                  reinterpret_cast<const void*>(offset));
        };
        // The indices match the layout locations in the sprite vertex shader; changing one side
        // means changing the other. Colour arrives as four bytes and is normalized, so 255 reads
        // as 1.0.
        attr(0, 3, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, position));
        attr(1, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, uv));
        attr(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(SpriteVertex, color));
        attr(3, 2, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, local));
        attr(4, 4, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, params));
        attr(5, 4, GL_FLOAT, GL_FALSE, offsetof(SpriteVertex, extra));
        glBindVertexArray(0);

        // A single white texel used when a draw has no usable texture. Multiplying by it leaves
        // the colour unchanged, so the shaders need no untextured variant.
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        const uint8_t px[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // The default minifying filter expects mipmaps; without this the one-level texture would
        // be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const GLenum status = glGetError();
        if (status != GL_NO_ERROR) {
            error = "GL error " + std::to_string(status) + " while setting up the renderer";
            return false;
        }
        return true;
    }

    // Returns the up-to-date GPU copy, creating or refilling it if needed. The reference stays
    // valid while other meshes are added, since unordered_map does not move its elements, but not
    // past an Evict that drops this entry.
    GpuMesh& Upload(const Mesh& mesh) {
        GpuMesh& gpu = meshes[mesh.id()];
        // Stamped before the early return, so a mesh that never changes still counts as used and
        // is not evicted while it is being drawn.
        gpu.lastUsed = frameCounter;
        if (gpu.vao && gpu.version == mesh.version()) return gpu;
        if (!gpu.vao) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
            glBindVertexArray(gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
            const GLsizei stride = sizeof(MeshVertex);
            auto attr = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, size_t offset) {
                glEnableVertexAttribArray(index);
                glVertexAttribPointer(index, size, type, normalized, stride,
                                      reinterpret_cast<const void*>(offset));
            };
            // These indices match the layout locations in the lit vertex shader. The layout is
            // recorded once per vertex array and survives later uploads, because the buffer names
            // stay the same.
            attr(0, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, position));
            attr(1, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, normal));
            attr(2, 2, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, uv));
            attr(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(MeshVertex, color));
        } else {
            // Binding the vertex array brings its index buffer back with it. The GL_ARRAY_BUFFER
            // binding is not part of that state and has to be restored by hand, or the vertices
            // would go into another buffer.
            glBindVertexArray(gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        }
        // Submeshes are joined into one index buffer and remembered as ranges: submeshes of 6 and
        // 3 indices become (0, 6) and (6, 3). Empty submeshes keep a range with count 0, so range
        // numbers still match submesh numbers.
        std::vector<uint32_t> indices;
        gpu.ranges.clear();
        for (const auto& sub : mesh.submeshes) {
            gpu.ranges.emplace_back(static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(sub.size()));
            indices.insert(indices.end(), sub.begin(), sub.end());
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        // Recorded after the upload, so the next call with the same version returns early.
        gpu.version = mesh.version();
        return gpu;
    }

    // Returns the texture name to bind, uploading first when the copy is absent or outdated. A
    // cache hit binds nothing, so callers bind the result themselves.
    GLuint TextureFor(const Texture* texture) {
        if (!texture || texture->width() <= 0 || texture->height() <= 0) return white;
        GpuTexture& gpu = textures[texture->id()];
        gpu.lastUsed = frameCounter;
        if (gpu.id && gpu.version == texture->version()) return gpu.id;
        if (!gpu.id) glGenTextures(1, &gpu.id);
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->width(), texture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->pixels().data());
        // The filter is applied together with the pixels, so a new linearFilter value reaches the
        // GPU when the version changes, not before.
        const GLint filter = texture->linearFilter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        // Clamping keeps linear filtering at a border from blending in texels of the opposite
        // edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gpu.version = texture->version();
        return gpu.id;
    }

    // The stamp never exceeds the counter, so the unsigned difference cannot wrap. Something last
    // used in frame 100 survives the sweep at 360 (difference 260) and goes at 420 (320). If it is
    // drawn again later, it is uploaded as new.
    void Evict() {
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
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Draws in list order with whatever depth, blend and cull state the caller has set; RenderView
    // uses it for both opaque and transparent meshes.
    void DrawMeshes(const std::vector<MeshDraw>& draws, const Matrix4x4& viewProjection,
                    const LightingData& light) {
        if (draws.empty()) return;
        glUseProgram(lit.id);
        glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, viewProjection.m.data());
        // Normalized once here because the shader uses it as it comes. The shader negates it, so
        // the vector points the way the light travels.
        const Vector3 dir = light.direction.normalized();
        glUniform3f(lit.lightDirection, dir.x, dir.y, dir.z);
        glUniform3f(lit.lightColor, light.color.r, light.color.g, light.color.b);
        glUniform3f(lit.sky, light.skyAmbient.r, light.skyAmbient.g, light.skyAmbient.b);
        glUniform3f(lit.ground, light.groundAmbient.r, light.groundAmbient.g, light.groundAmbient.b);
        glUniform1i(lit.texture, 0);
        glActiveTexture(GL_TEXTURE0);
        for (const MeshDraw& d : draws) {
            if (!d.mesh || !d.material) continue;
            // Upload has to come before the submesh check, as it is what fills the ranges.
            GpuMesh& gpu = Upload(*d.mesh);
            if (d.submesh < 0 || d.submesh >= static_cast<int>(gpu.ranges.size())) continue;
            const auto [first, count] = gpu.ranges[static_cast<size_t>(d.submesh)];
            if (count == 0) continue;
            // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a
            // mesh stretched by 2 along x gets its normals' x halved. The shader restores unit
            // length.
            const Matrix4x4 n = d.model.inverse().transpose();
            const float normal[9] = {n(0, 0), n(1, 0), n(2, 0), n(0, 1), n(1, 1),
                                     n(2, 1), n(0, 2), n(1, 2), n(2, 2)};
            glUniformMatrix4fv(lit.model, 1, GL_FALSE, d.model.m.data());
            glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, normal);
            glUniform4f(lit.color, d.color.r, d.color.g, d.color.b, d.color.a);
            glUniform1i(lit.lit, d.material->shader == ShaderKind::Lit ? 1 : 0);
            float offset = 0.0f;
            // Having an offset is what switches the band on. Width and strength are optional and
            // keep their defaults when neither the overrides nor the material sets them.
            if (DrawFloat(d, Material::kLightRayOffset, offset)) {
                float width = Material::kLightRayDefaultWidth, strength = Material::kLightRayDefaultStrength;
                DrawFloat(d, Material::kLightRayWidth, width);
                DrawFloat(d, Material::kLightRayStrength, strength);
                glUniform4f(lit.lightRay, 1.0f, offset * Material::kLightRayOffsetScale, width, strength);
            } else {
                // Uniforms persist between draws, so without this reset a mesh would inherit the
                // band of the one drawn before it.
                glUniform4f(lit.lightRay, 0.0f, 0.0f, 0.0f, 0.0f);
            }
            glBindTexture(GL_TEXTURE_2D, TextureFor(d.material->mainTexture.get()));
            glBindVertexArray(gpu.vao);
            // With an index buffer bound, the last argument is a byte offset: a range starting at
            // index 6 begins at byte 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(uint32_t)));
        }
        glBindVertexArray(0);
    }

    // Scissor rectangles are in pixels of the whole frame; `scissorBase` is the view's own rect so
    // that a clipped batch never draws outside it.
    void DrawSprites(const SpriteList& list, const Matrix4x4& viewProjection, const int baseScissor[4]) {
        if (list.empty()) return;
        glUseProgram(sprite.id);
        glUniformMatrix4fv(sprite.viewProjection, 1, GL_FALSE, viewProjection.m.data());
        glUniform1i(sprite.texture, 0);
        glActiveTexture(GL_TEXTURE0);
        // This also rebinds the sprite index buffer, which the second upload below relies on.
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        // The whole list is uploaded once and the batches then draw their own index ranges from
        // it. Each call replaces the buffers' previous content.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(SpriteVertex)),
                     list.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        for (const SpriteBatch& b : list.batches) {
            if (b.indexCount == 0) continue;
            // The clip is rounded outwards so partly covered pixels are kept, then cut to the
            // view. In a view spanning x 0 to 100, a clip from 10.4 to 20.2 becomes 10 to 21, a
            // width of 11.
            if (b.clipped) {
                const int x0 = std::max(baseScissor[0], static_cast<int>(std::floor(b.clip.xMin())));
                const int y0 = std::max(baseScissor[1], static_cast<int>(std::floor(b.clip.yMin())));
                const int x1 =
                    std::min(baseScissor[0] + baseScissor[2], static_cast<int>(std::ceil(b.clip.xMax())));
                const int y1 =
                    std::min(baseScissor[1] + baseScissor[3], static_cast<int>(std::ceil(b.clip.yMax())));
                // Nothing is left to draw, and a negative width or height would be a GL error.
                if (x1 <= x0 || y1 <= y0) continue;
                glScissor(x0, y0, x1 - x0, y1 - y0);
            } else {
                // The previous batch may have narrowed the scissor, so an unclipped one has to set
                // the full view rect again.
                glScissor(baseScissor[0], baseScissor[1], baseScissor[2], baseScissor[3]);
            }
            glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture.get()));
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
        }
        // The last batch may have left a narrow clip behind; later drawing in this view expects
        // the view's rect.
        glScissor(baseScissor[0], baseScissor[1], baseScissor[2], baseScissor[3]);
        glBindVertexArray(0);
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

    // Draws opaque meshes first to fill the depth buffer, then ground shadows, transparent meshes
    // and billboards, which blend over what is already there. An empty rect draws nothing.
    void RenderView(const CameraView& view, const LightingData& lighting) {
        const int rect[4] = {view.x, view.y, std::max(0, view.width), std::max(0, view.height)};
        if (rect[2] == 0 || rect[3] == 0) return;
        glViewport(rect[0], rect[1], rect[2], rect[3]);
        // glClear ignores the viewport but obeys the scissor, so this is what confines the clears
        // below to the view's own rect.
        glScissor(rect[0], rect[1], rect[2], rect[3]);
        // Depth clears obey the depth mask too, so writing must be on before them.
        glDepthMask(GL_TRUE);
        if (view.clearColor) {
            glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // Colour from earlier views stays visible underneath, but their depths must go or they
            // would hide this view's meshes.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        const Matrix4x4 viewProjection = view.projection * view.view;

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        DrawMeshes(view.opaque, viewProjection, lighting);

        glEnable(GL_BLEND);
        // Alpha has its own factors so that blending over an opaque frame keeps it opaque: 0.5
        // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still tested against opaque depth but write none, so they do not
        // cut each other out; list order decides what ends up on top.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        if (!view.shadows.empty()) {
            BuildShadows(view.shadows);
            // Pulls the discs slightly towards the viewer in depth, so they do not flicker against
            // the ground they lie on. It is switched off again before the transparent meshes.
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
            DrawSprites(shadowList, viewProjection, rect);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        glEnable(GL_CULL_FACE);
        DrawMeshes(view.transparent, viewProjection, lighting);
        glDisable(GL_CULL_FACE);
        DrawSprites(view.billboards, viewProjection, rect);
        glDepthMask(GL_TRUE);
    }
};

// Both are defined here, where Impl is a complete type, because unique_ptr needs that to destroy
// it.
GlesRenderer::GlesRenderer() : impl_(std::make_unique<Impl>()) {}
GlesRenderer::~GlesRenderer() = default;

// glGetString returns null when no context is current, which makes it a cheap check before any
// object is created. If Init fails, the renderer is destroyed on return and frees what it had
// made.
std::unique_ptr<GlesRenderer> GlesRenderer::Create(std::string& error) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "no current OpenGL ES context";
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<GlesRenderer> renderer(new GlesRenderer());
    if (!renderer->impl_->Init(error)) return nullptr;
    return renderer;
}

std::string GlesRenderer::description() const {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r ? r : "?") + ", " + (v ? v : "?");
}

// Sets the shared state again each frame instead of relying on what the last frame left. The
// frame-wide clear shows wherever no view draws.
void GlesRenderer::Render(const RenderFrame& frame) {
    Impl& d = *impl_;
    // Advanced before any drawing, so each cache entry touched below is stamped with this frame.
    ++d.frameCounter;
    d.width = std::max(0, frame.width);
    d.height = std::max(0, frame.height);
    const int full[4] = {0, 0, d.width, d.height};

    glFrontFace(GL_CW);  // front faces wind clockwise on screen (see Mesh)
    glCullFace(GL_BACK);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, d.width, d.height);
    glScissor(0, 0, d.width, d.height);
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearWithoutCamera.r, frame.clearWithoutCamera.g, frame.clearWithoutCamera.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const CameraView& view : frame.views)
        d.RenderView(view, frame.lighting);

    // The overlay is placed in pixels with the origin at the bottom left: in a frame 800 wide, x =
    // 400 is the middle. Depth testing is off so it covers the views regardless of their depth.
    if (frame.overlay && !frame.overlay->empty()) {
        glViewport(0, 0, d.width, d.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const Matrix4x4 pixels = Matrix4x4::Ortho(0.0f, float(d.width), 0.0f, float(d.height), -1.0f, 1.0f);
        d.DrawSprites(*frame.overlay, pixels, full);
    }
    glDisable(GL_SCISSOR_TEST);

    // An empty frame skips the read-back and leaves the previous capture in place.
    if (captureFrames_ && d.width > 0 && d.height > 0) {
        CapturedImage& img = d.captured;
        img.width = d.width;
        img.height = d.height;
        const size_t row = static_cast<size_t>(d.width) * 4;
        std::vector<uint8_t> bottomUp(row * static_cast<size_t>(d.height));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, d.width, d.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        img.rgba.resize(bottomUp.size());
        // GL returns the bottom row first, while the captured image starts at the top. With a
        // height of 3, row 0 is copied from row 2.
        for (int y = 0; y < d.height; ++y)
            std::memcpy(&img.rgba[static_cast<size_t>(y) * row],
                        &bottomUp[static_cast<size_t>(d.height - 1 - y) * row], row);
        d.hasCapture = true;
    }
    // Sweeping once in 60 frames spares walking both caches every frame, at the cost of entries
    // living somewhat past the limit.
    if (d.frameCounter % 60 == 0) d.Evict();
    if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
        // Once per renderer: a broken state repeats every frame and would flood the log.
        if (!d.reportedError)
            Log::Error("Renderer: GL error " + std::to_string(err) + " in frame " +
                       std::to_string(frame.frameNumber));
        d.reportedError = true;
    }
}

// False until a first frame has been captured. Afterwards it copies the latest captured image,
// even if capturing has since been turned off.
bool GlesRenderer::Capture(CapturedImage& out) {
    if (!impl_->hasCapture) return false;
    out = impl_->captured;
    return true;
}

}  // namespace engine
