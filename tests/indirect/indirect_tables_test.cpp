// Every slot of the indirect tables, and whether a real server takes what it sends.

#include "support/gl_window.h"
#include "support/server_fixture.h"

#include <optional>
#include <set>
#include <string>
#include <type_traits>

#include "context/current_context.h"
#include "dispatch/noop_tables.h"
#include "glcore/slots.h"
#include "indirect/indirect_tables.h"
#include "indirect/parameter_counts.h"
#include "indirect/single_request.h"

namespace qor::test {
namespace {

using testing::IsEmpty;
using Names = std::set<std::string>;

/// The slots that are empty although they have an entry point, or filled although they have none.
template <typename Table>
Names wrongSlots(void (&initialise)(Table&), const Table& noops) {
    // Starting from the no-ops shows which slots `initialise` leaves alone: those still equal
    // their no-op and count as wrong. It must therefore write all of them, null where there is no
    // entry point.
    Table table = noops;
    initialise(table);
    Names wrong;
    forEachSlot<Table>([&]<auto Slot>(SlotInfo slot) {
        const bool hasEntryPoint = slot.reachable() || slot.entry == EntryKind::Local;
        const bool hasEncoder = table.*Slot != nullptr;
        if (hasEncoder != hasEntryPoint || table.*Slot == noops.*Slot) wrong.insert(slot.name);
    });
    return wrong;
}

TEST(IndirectTablesTest, HoldEncodersInExactlyTheSlotsWithEntryPoints) {
    EXPECT_THAT(wrongSlots(init_IndirectTable, __glNoopProcTable), IsEmpty());
    EXPECT_THAT(wrongSlots(init_IndirectPrimTable, __glNoopPrimTable), IsEmpty());
}

/// Zero, or the address of plenty of zeros.
template <typename T>
T harmless() {
    // Static, so that the address outlives this call; its 512 bytes serve pointers of every type.
    static GLdouble zeros[64];
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(zeros);
    } else {
        return 0;
    }
}

// The headless server is the judge here, by way of X errors. SetUp has to create the window first,
// since the tests take the current context.
class RealServerTest : public ServerTest {
protected:
    void SetUp() override {
        connectToHeadless();
        gl.emplace(display, Rect{0, 0, 64, 64});
    }

    /// The server checks the length of every command that it knows against its opcode.
    template <typename Result, typename... Args>
    bool serverTakes(Result (*encoder)(OglContext*, Args...)) {
        // glEnd closes a primitive that the encoder may have opened, and glFinish waits for the
        // server, so that an error has arrived before it is looked for. GL errors from the zero
        // arguments or a stray glEnd don't count, as only X errors are taken.
        encoder(__glXGetCurrentMasterContext().renderContext, harmless<Args>()...);
        glEnd();
        glFinish();
        return errors.take(display).empty();
    }

    template <typename Table>
    Names rejectedCommands(const Table& table) {
        Names rejected;
        forEachSlot<Table>([&]<auto Slot>(SlotInfo slot) {
            // reachable() is tested first because other slots may be null.
            if (slot.reachable() && !serverTakes(table.*Slot)) rejected.insert(slot.name);
        });
        return rejected;
    }

    static bool commandsWait() {
        const RenderBuffer& buffer = __glXGetCurrentMasterContext().renderBuffer;
        // True once an encoder has written to the buffer since it was last emptied.
        return buffer.writePointer != buffer.start;
    }

    std::optional<GlWindow> gl;
};

TEST_F(RealServerTest, TakesEveryCommandButThoseOfExtensionsThatItLacks) {
    const auto lackedExtension =
        testing::ContainsRegex("QOR|SGIS|PixelTransformParameter|^ClearParameter|^ClearColorMode");
    EXPECT_THAT(rejectedCommands(__glIndirectTable), testing::Each(lackedExtension));
    EXPECT_THAT(rejectedCommands(__glIndirectPrimTable),
                testing::Each(testing::StartsWith("ReplacementCode")));
}

TEST_F(RealServerTest, AgreesOnTheCountOfEveryPname) {
    // An encoder that sends too few or too many values for a pname gives its command a length that
    // the server rejects.
    const GLfloat values[] = {1, 1, 1, 1};
    std::set<GLenum> disputed;
    for (GLenum pname = 0; pname < 0x9000; ++pname) {
        glFogfv(pname, values);
        glLightfv(GL_LIGHT0, pname, values);
        glLightModelfv(pname, values);
        glMaterialfv(GL_FRONT, pname, values);
        glTexParameterfv(GL_TEXTURE_2D, pname, values);
        glTexEnvfv(GL_TEXTURE_ENV, pname, values);
        glTexGenfv(GL_S, pname, values);
        glPointParameterfvARB(pname, values);
        glColorTableParameterfv(GL_COLOR_TABLE, pname, values);
        glConvolutionParameterfv(GL_CONVOLUTION_2D, pname, values);
        // Where no encoder has buffered anything for the pname, the round trip is spared.
        // Otherwise one glFinish judges all the commands together, so a dispute names the pname
        // but not the command.
        if (!commandsWait()) continue;
        glFinish();
        if (!errors.take(display).empty()) disputed.insert(pname);
    }
    EXPECT_THAT(disputed, IsEmpty());
}

TEST_F(RealServerTest, GivesEachStateVariableTheCountOfItsPname) {
    constexpr uint8_t kGetFloatv = 116;
    OglContext* gc = __glXGetCurrentMasterContext().renderContext;
    std::set<GLenum> disputed;
    int answered = 0;
    for (GLenum pname = 0; pname < 0x9000; ++pname) {
        const GLint count = pvglGetFloatv_size(pname);
        if (count == 0) continue;
        GLfloat values[64];
        const std::size_t given =
            askValues(gc, single(kGetFloatv), {pname}, values, std::size(values));
        // No values mean that the server doesn't answer this pname, which is no dispute; the total
        // of answers checked below keeps the test from passing when none are given.
        if (given != 0 && given != static_cast<std::size_t>(count)) disputed.insert(pname);
        answered += given != 0;
    }
    EXPECT_THAT(disputed, IsEmpty());
    EXPECT_GT(answered, 200) << "the server knows most of them";
}

}  // namespace
}  // namespace qor::test
