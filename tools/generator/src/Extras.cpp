/*
 * Writes a particle definition with its texture, and a pair of shader sources, as files below a
 * root folder. writeParticle draws the texture, saves it as PNG, then turns a table of keys and
 * numbers into a property list that names that PNG. writeShaders stores two fixed texts whose
 * varyings have to agree with each other. Folders, the list header and number formatting come from
 * Files.h.
 */
#include "Extras.h"

#include "Files.h"

#include <sstream>
#include <utility>
#include <vector>

namespace gen {

Image writeParticle(const std::string& root) {
    // a confetti scrap: white, so the start and finish colours tint it
    Image texture(32, 32);
    {
        // The inner block ends the Pen, and so its Cairo context, before the texture is saved.
        Pen cr(texture);
        // The scrap is 24 by 14 in a 32 by 32 image, leaving 4 clear pixels at the sides and 9
        // above and below.
        roundedRect(cr, 4, 9, 24, 14, 3);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
    }
    // writePng does not create folders, unlike writeText, so this has to come first.
    makeFolders(root + "/particle");
    writePng(texture, root + "/particle/ending_particle.png");

    // a shower of confetti falling from above the window, for about three seconds
    const std::vector<std::pair<std::string, double>> reals = {
        {"angle", 270},
        {"angleVariance", 25},
        {"blendFuncDestination", 771},
        {"blendFuncSource", 770},
        {"duration", 3.0},
        {"emissionRate", 60},
        {"emitterType", 0},
        {"finishColorAlpha", 0.6},
        {"finishColorBlue", 0.6},
        {"finishColorGreen", 0.6},
        {"finishColorRed", 0.6},
        {"finishColorVarianceAlpha", 0.2},
        {"finishColorVarianceBlue", 0.4},
        {"finishColorVarianceGreen", 0.4},
        {"finishColorVarianceRed", 0.4},
        {"finishParticleSize", 14},
        {"finishParticleSizeVariance", 4},
        {"gravityx", 0},
        {"gravityy", -180},
        {"maxParticles", 180},
        {"maxRadius", 0},
        {"maxRadiusVariance", 0},
        {"minRadius", 0},
        {"particleLifespan", 3.5},
        {"particleLifespanVariance", 0.8},
        {"radialAccelVariance", 0},
        {"radialAcceleration", 0},
        {"rotatePerSecond", 0},
        {"rotatePerSecondVariance", 0},
        {"rotationEnd", 360},
        {"rotationEndVariance", 360},
        {"rotationStart", 0},
        {"rotationStartVariance", 180},
        {"sourcePositionVariancex", 180},
        {"sourcePositionVariancey", 10},
        {"sourcePositionx", 160},
        {"sourcePositiony", 480},
        {"speed", 120},
        {"speedVariance", 60},
        {"startColorAlpha", 1},
        {"startColorBlue", 0.5},
        {"startColorGreen", 0.5},
        {"startColorRed", 0.5},
        {"startColorVarianceAlpha", 0},
        {"startColorVarianceBlue", 0.5},
        {"startColorVarianceGreen", 0.5},
        {"startColorVarianceRed", 0.5},
        {"startParticleSize", 18},
        {"startParticleSizeVariance", 6},
        {"tangentialAccelVariance", 30},
        {"tangentialAcceleration", 0},
    };
    // Some values above depend on each other: 60 particles a second for 3 seconds make the 180 of
    // maxParticles, and a start colour of 0.5 with variance 0.5 spans the full range from 0 to 1.
    // Change them together.
    std::ostringstream out;
    out << plistHeader() << "<dict>\n";
    for (const auto& [key, value] : reals) {
        // These four keys are written as integers. A new key that needs an integer must be added
        // here, or it comes out as a real.
        bool whole = key == "blendFuncDestination" || key == "blendFuncSource" || key == "emitterType" ||
                     key == "maxParticles";
        if (whole) {
            out << "\t<key>" << key << "</key>\n\t<integer>" << static_cast<int>(value) << "</integer>\n";
        } else {
            out << "\t<key>" << key << "</key>\n\t<real>" << real(value) << "</real>\n";
        }
    }
    // A bare file name, because the texture lies in the same folder as the list. It must match the
    // name given to writePng above.
    out << "\t<key>textureFileName</key>\n\t<string>ending_particle.png</string>\n</dict>\n</plist>\n";
    writeText(root + "/particle/ending_particle.plist", out.str());
    return texture;
}

void writeShaders(const std::string& root) {
    // Passes colour and texture position on to the fragment shader. The varying names and types
    // must match those in gray.fsh, or the two will not link.
    writeText(root + "/data/gray.vsh",
              "attribute vec4 a_position;\n"
              "attribute vec4 a_color;\n"
              "attribute vec2 a_texCoord;\n"
              "\n"
              "uniform mat4 u_MVPMatrix;\n"
              "\n"
              "#ifdef GL_ES\n"
              "varying lowp vec4 v_fragmentColor;\n"
              "varying mediump vec2 v_texCoord;\n"
              "#else\n"
              "varying vec4 v_fragmentColor;\n"
              "varying vec2 v_texCoord;\n"
              "#endif\n"
              "\n"
              "void main()\n"
              "{\n"
              "    gl_Position = u_MVPMatrix * a_position;\n"
              "    v_fragmentColor = a_color;\n"
              "    v_texCoord = a_texCoord;\n"
              "}\n");
    // The tint is applied before the gray is worked out, so vertex colour and opacity still count.
    // The weights add up to 1: white stays white, while pure red becomes 0.299. As the sum is
    // linear, it suits colours premultiplied by alpha too.
    writeText(root + "/data/gray.fsh",
              "#ifdef GL_ES\n"
              "precision mediump float;\n"
              "#endif\n"
              "\n"
              "varying vec4 v_fragmentColor;\n"
              "varying vec2 v_texCoord;\n"
              "\n"
              "uniform sampler2D u_texture;\n"
              "\n"
              "void main()\n"
              "{\n"
              "    vec4 texel = texture2D(u_texture, v_texCoord) * v_fragmentColor;\n"
              "    // luminance weights of ITU-R BT.601\n"
              "    float gray = dot(texel.rgb, vec3(0.299, 0.587, 0.114));\n"
              "    gl_FragColor = vec4(gray, gray, gray, texel.a);\n"
              "}\n");
}

}  // namespace gen
