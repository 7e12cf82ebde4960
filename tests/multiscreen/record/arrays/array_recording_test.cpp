/*
 * Checks what the screens draw when vertex arrays are recorded for later replay. Most tests set up
 * arrays whose values give their own element numbers, draw from them, and let hooks copy what a
 * replayed call finds behind its array pointers. Taking the drawing finishes the recording first,
 * picks the calls of the second screen and drops the array set-up. What is left is compared with
 * primitives worked out here or with a list of expected commands. Hooks have to be in place before
 * the replay, since they gather the data at that moment.
 */
#include <algorithm>
#include <array>
#include <numeric>

#include "glcore/client_state.h"
#include "tracing/gl_calls.h"
#include "tracing/tracing_fixture.h"

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Numbers = std::vector<int>;

/// What OpenGL makes of these vertices, in its own order and winding. A polygon counts as a fan.
std::vector<Numbers> primitivesOf(GLenum mode, const Numbers& v) {
    std::vector<Numbers> primitives;
    const auto each = [&](size_t first, size_t step, auto primitiveEndingAt) {
        for (size_t i = first; i < v.size(); i += step) primitives.push_back(primitiveEndingAt(i));
    };
    // Incomplete primitives are dropped: with n = 3 and 7 vertices, i is 2 and then 5, and vertex
    // 6 is in none. The range ends at &v[i] + 1 because v[i + 1] may not exist.
    const auto separate = [&](size_t n) {
        each(n - 1, n, [&](size_t i) { return Numbers(&v[i + 1 - n], &v[i] + 1); });
    };
    switch (mode) {
        case GL_POINTS: separate(1); break;
        case GL_LINES: separate(2); break;
        case GL_TRIANGLES: separate(3); break;
        case GL_QUADS: separate(4); break;
        case GL_LINE_STRIP:
        case GL_LINE_LOOP:
            each(1, 1, [&](size_t i) { return Numbers{v[i - 1], v[i]}; });
            // Two vertices give two lines, {0, 1} and {1, 0}, while a single vertex gives none.
            if (mode == GL_LINE_LOOP && v.size() > 1) primitives.push_back({v.back(), v[0]});
            break;
        case GL_TRIANGLE_STRIP:
            // The parity of i exchanges the first two corners to keep the winding: i = 2 gives 0,
            // 1, 2 and i = 3 gives 2, 1, 3.
            each(2, 1, [&](size_t i) { return Numbers{v[i - 2 + i % 2], v[i - 1 - i % 2], v[i]}; });
            break;
        case GL_QUAD_STRIP:
            // The strip holds pairs, so the last two are exchanged to go round the quad: 0, 1, 3,
            // 2, then 2, 3, 5, 4. An odd last vertex is ignored.
            each(3, 2, [&](size_t i) { return Numbers{v[i - 3], v[i - 2], v[i], v[i - 1]}; });
            break;
        default: each(2, 1, [&](size_t i) { return Numbers{v[0], v[i - 1], v[i]}; });
    }
    return primitives;
}

// The kept bytes must be a whole number of T, because the count is rounded down while the copy
// takes them all.
template <typename T>
std::vector<T> keptValues(const Call& call) {
    std::vector<T> values(call.data.size() / sizeof(T));
    std::memcpy(values.data(), call.data.data(), call.data.size());
    return values;
}

/// Has each DrawArrays keep the first component of every element that it draws from one array.
void keepDrawn(const std::function<ClientArray(const ClientArrayState&)>& arrayOf) {
    // The hook holds its own copy of arrayOf, since it runs after this function has returned. It
    // looks the array up in the replaying context at the time of the call.
    tracing::onCall("DrawArrays", [=](Call& call) {
        const ClientArray array = arrayOf(call.gc->clientState->clientArrays);
        // The walk begins at the array's pointer and leaves args[1], the first element, out of
        // account. A batch therefore has to start at element 0 for the kept numbers to be those
        // drawn.
        const auto* element = static_cast<const char*>(array.pointer);
        for (int i = 0; i < call.args[2].as<int>(); ++i, element += array.effectiveStride) {
            call.keep(element, sizeof(GLfloat));
        }
    });
}

void keepDrawnVertices() {
    keepDrawn([](const ClientArrayState& arrays) { return arrays.vertexArray; });
}

/// Elements of `width` floats, each of which holds its element's number.
std::vector<GLfloat> numberedElements(int count, int width) {
    std::vector<GLfloat> values;
    for (int i = 0; i < count; ++i) values.insert(values.end(), width, static_cast<GLfloat>(i));
    return values;
}

class ArrayRecording : public TracingTest {
protected:
    void startRecording() {
        const ScopedEnv recording("QOR_OGL_XINERAMA", "multithread");
        start({.screens = 2});
    }

    /// What the second screen has replayed since the last take, apart from array set-up.
    static std::vector<Call> takeDrawing() {
        // Without this the calls may still sit in the command buffer, where takeCommands does not
        // see them.
        glFinish();
        std::vector<Call> calls = callsOnScreen(takeCommands(), 1);
        std::erase_if(calls, [](const Call& call) {
            return call.name == "Finish" || call.name == "InterleavedArrays" ||
                   call.name.find("Pointer") != std::string_view::npos ||
                   call.name.find("Client") != std::string_view::npos;
        });
        return calls;
    }

    // Splits each DrawArrays on its own and joins the results, so a batch that continues a strip
    // or fan must repeat the vertices it shares with the one before. Needs a hook from keepDrawn,
    // or there are no numbers to read.
    static std::vector<Numbers> takePrimitives() {
        std::vector<Numbers> primitives;
        for (const Call& call : takeDrawing()) {
            if (call.name != "DrawArrays") continue;
            const std::vector<GLfloat> numbers = keptValues<GLfloat>(call);
            const auto batch =
                primitivesOf(call.args[0].as<GLenum>(), Numbers(numbers.begin(), numbers.end()));
            primitives.insert(primitives.end(), batch.begin(), batch.end());
        }
        return primitives;
    }

    /// Fills `bytes` of the command buffer, which is empty after a take.
    static void fillBuffer(int bytes) {
        for (int i = 0; i < bytes / 8; ++i) glIndexi(i);
    }
};

TEST_F(ArrayRecording, ADrawSplitAtBufferEndsYieldsTheSamePrimitives) {
    startRecording();
    keepDrawnVertices();
    constexpr int kCount = 1203;  // more than two buffers of the widest vertices
    // The draws start at element 5, so the last one used is 1207. The 15 floats are the 4 + 4 + 3
    // + 4 components of the interleaved format.
    const std::vector<GLfloat> elements = numberedElements(kCount + 5, 15);
    glInterleavedArrays(GL_T4F_C4F_N3F_V4F, 0, elements.data());
    Numbers fromFive(kCount);
    std::iota(fromFive.begin(), fromFive.end(), 5);
    // Reversed indices tell a draw that follows the indices from one that walks through the array.
    const Numbers backwards(fromFive.rbegin(), fromFive.rend());

    for (GLenum mode = GL_POINTS; mode <= GL_POLYGON; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        glDrawElements(mode, kCount, GL_UNSIGNED_INT, backwards.data());
        EXPECT_EQ(takePrimitives(), primitivesOf(mode, backwards));

        // The first buffer has room for 0 to 5 vertices.
        for (int room = 0; room <= 5; ++room) {
            // A vertex takes 60 bytes. For a room of 2 this fills 32'376 bytes with 4047 calls,
            // and the take before it has left the buffer empty.
            fillBuffer(32'496 - 60 * room);
            glDrawArrays(mode, 5, kCount);
            EXPECT_EQ(takePrimitives(), primitivesOf(mode, fromFive)) << "room " << room;
        }
        glDrawArrays(mode, 5, 1);
        EXPECT_EQ(takePrimitives(), primitivesOf(mode, {5}));
    }
}

TEST_F(ArrayRecording, ATriangleListIsNeverSplit) {
    startRecording();
    const std::vector<GLfloat> elements = numberedElements(3000, 4);
    glInterleavedArrays(GL_R1UI_V3F_QOR, 0, elements.data());

    // At 16 bytes an element this is 32'000 bytes, which still arrives as one batch. The 3000
    // elements below need 48'000 and are sent one by one instead.
    glDrawArrays(GL_TRIANGLE_LIST_QOR, 0, 2000);
    EXPECT_THAT(takeDrawing(), ElementsAre(isCall("DrawArrays", {GL_TRIANGLE_LIST_QOR, 0, 2000})));

    glDrawArrays(GL_TRIANGLE_LIST_QOR, 0, 3000);
    const std::vector<Call> calls = takeDrawing();
    // One call opens the list, one closes it, and each element takes two, beginning with its
    // replacement code.
    ASSERT_EQ(calls.size(), 2 + 2 * 3000u);
    EXPECT_THAT(calls[0], isNamed("BeginTriangleList"));
    EXPECT_THAT(calls[1], isNamed("ReplacementCodeuiQOR"));
}

TEST_F(ArrayRecording, ABatchUsesTheEnabledUnitAndLeavesEachScreensArraysAlone) {
    startRecording();
    std::vector<GLfloat> coordinates = {7, 0, 8, 0};
    const GLfloat vertices[6] = {};
    glClientActiveTexture(GL_TEXTURE1);
    glTexCoordPointer(2, GL_FLOAT, 0, coordinates.data());
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Unit 1 stays enabled while unit 0 is selected, so a recorder that looked at the selected
    // unit would miss the coordinates.
    glClientActiveTexture(GL_TEXTURE0);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glEnableClientState(GL_VERTEX_ARRAY);

    keepDrawn([](const ClientArrayState& arrays) {
        EXPECT_EQ(arrays.enableMask, 0x21u);
        return arrays.texCoordArrays[1];
    });
    // The finish in takeDrawing comes after the batch, so this sees whether the application's own
    // pointer and unit are back in the screen's state.
    tracing::onCall("Finish", [&](Call& call) {
        const ClientArrayState& arrays = call.gc->clientState->clientArrays;
        EXPECT_EQ(arrays.vertexArray.pointer, vertices);
        EXPECT_EQ(arrays.clientActiveTexture, 0u);
    });
    glDrawArrays(GL_LINES, 0, 2);
    // The memory is overwritten before the replay, so 7 and 8 can only come from a copy made
    // during the draw. The size stays at 4, which keeps the pointer valid.
    coordinates.assign(4, 0);

    const std::vector<Call> calls = takeDrawing();
    // The Finish hook refers to a local array, so it goes before that does.
    tracing::clearHooks();
    ASSERT_THAT(calls, ElementsAre(isNamed("DrawArrays")));
    EXPECT_THAT(keptValues<GLfloat>(calls[0]), ElementsAre(7, 8));
}

TEST_F(ArrayRecording, OtherArraysAreRecordedByElementWithTheValuesOfTheCall) {
    startRecording();
    std::array<GLshort, 4> shorts = {1, 2, 3, 4};
    const GLubyte indices[] = {200, 201};
    const GlxContextHeader& route = currentRoute();
    // Both attributes are enabled, but the calls expected below carry attribute 3 alone, and the
    // position comes from the vertex array.
    for (const GLuint attribute : {0, 3}) {
        callSlot<&ProcTable::VertexAttribPointerARB>(route, attribute, 1, GL_SHORT, GL_FALSE, 0,
                                                     shorts.data());
        callSlot<&ProcTable::EnableVertexAttribArrayARB>(route, attribute);
    }
    glIndexPointer(GL_UNSIGNED_BYTE, 0, indices);
    glVertexPointer(2, GL_SHORT, 0, shorts.data());
    glEnableClientState(GL_INDEX_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    tracing::keepData("Indexubv", 0, 1);
    tracing::keepData("Vertex2sv", 0, 4);
    // Discards the set-up. EnableVertexAttribArrayARB has neither "Pointer" nor "Client" in its
    // name, so takeDrawing would otherwise return it with the draw.
    takeDrawing();

    glDrawArrays(GL_POINTS, 1, 1);
    glArrayElement(0);
    shorts = {};

    const std::vector<Call> calls = takeDrawing();
    // Element 1 has attribute 2, index 201 and vertex (3, 4); element 0 has attribute 1 and vertex
    // (1, 2). The lone glArrayElement gets no begin and end around it.
    ASSERT_THAT(calls, ElementsAre(isNamed("BeginPoints"), isCall("VertexAttrib1sARB", {3, 2}),
                                   isNamed("Indexubv"), isNamed("Vertex2sv"), isNamed("End"),
                                   isCall("VertexAttrib1sARB", {3, 1}), isNamed("Indexubv"),
                                   isNamed("Vertex2sv")));
    EXPECT_THAT(calls[2].data, ElementsAre(201));
    EXPECT_THAT(keptValues<GLshort>(calls[3]), ElementsAre(3, 4));
    EXPECT_THAT(keptValues<GLshort>(calls[7]), ElementsAre(1, 2));
}

TEST_F(ArrayRecording, TheRecorderSeesArraysThatWereForwardedPoppedOrRefused) {
    start({.screens = 4});
    keepDrawnVertices();
    const std::vector<GLfloat> elements = numberedElements(4, 2);
    // One point from element 0 shows the number at the current pointer. An element is two floats
    // wide, so &elements[2 * n] yields n.
    const auto expectDrawn = [](int number) {
        glDrawArrays(GL_POINTS, 0, 1);
        EXPECT_THAT(takePrimitives(), ElementsAre(Numbers{number}));
    };
    glInterleavedArrays(GL_V2F, 0, &elements[0]);
    expectDrawn(0);

    glDrawBuffer(GL_FRONT);  // forwarding
    glVertexPointer(2, GL_FLOAT, 0, &elements[2]);
    glCallList(1);  // recording again
    expectDrawn(1);

    // Saves the pointer to element 1, which the pop has to bring back in the recorder's view as
    // well.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glVertexPointer(2, GL_FLOAT, 0, &elements[4]);
    expectDrawn(2);
    glPopClientAttrib();
    expectDrawn(1);

    // OpenGL refuses a negative stride and leaves the array as it was, so element 1 is drawn and
    // not 3.
    glVertexPointer(2, GL_FLOAT, -1, &elements[6]);
    expectDrawn(1);
}

TEST_F(ArrayRecording, ObjectsAfterTheFirstAreRecordedWithoutWaitingForTheScreens) {
    startRecording();
    keepDrawnVertices();
    const std::vector<GLfloat> elements = numberedElements(4, 3);
    const GLubyte index = 0;
    const auto drawObject = [&](size_t number) {
        glInterleavedArrays(GL_N3F_V3F, 0, elements.data());
        glDisableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, &elements[3 * number]);
        glDrawElements(GL_POINTS, 1, GL_UNSIGNED_BYTE, &index);
    };
    glDrawArrays(GL_POINTS, 0, 0);
    drawObject(0);
    takeDrawing();

    drawObject(2);
    drawObject(3);
    // Has to come before takePrimitives, whose glFinish would send the commands off. An empty list
    // means that neither object made the recorder hand over its buffer.
    EXPECT_THAT(takeCommands(), IsEmpty());
    EXPECT_THAT(takePrimitives(), ElementsAre(Numbers{2}, Numbers{3}));
}

TEST_F(ArrayRecording, TheRecorderSeesUnitsAndBuffersChangeBetweenDraws) {
    startRecording();
    GLint bound = 0;
    tracing::onCall("GetIntegerv", [&](Call& call) { *call.args[1].as<GLint*>() = bound; });
    const GLshort coordinates[] = {7};
    const auto expectElement = [&](std::string_view command) {
        glTexCoordPointer(1, GL_SHORT, 0, coordinates);
        glArrayElement(0);
        EXPECT_THAT(takeDrawing(), testing::Contains(isNamed(command)));
    };
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    expectElement("TexCoord1sv");

    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTexture(GL_TEXTURE2);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    expectElement("MultiTexCoord1sv");

    // Set before the bind, so that a query made from then on already answers 5.
    bound = 5;
    callSlot<&ProcTable::BindBufferARB>(currentRoute(), GL_ARRAY_BUFFER, bound);
    // The bind alone does not move the array: OpenGL ties an array to the buffer that is bound
    // when its pointer is set. The glTexCoordPointer in expectElement does that next.
    glArrayElement(0);
    expectElement("ArrayElementServerQOR");
}

TEST_F(ArrayRecording, IndicesInABufferStayThereUnlessAnArrayIsInClientMemory) {
    startRecording();
    tracing::onCall("VertexPointer", [](Call& call) {
        call.gc->clientState->clientArrays.vertexArray.bufferBinding = 5;
    });
    tracing::onCall("GetIntegerv", [](Call& call) {
        if (call.args[0] == GL_ELEMENT_ARRAY_BUFFER_BINDING) *call.args[1].as<GLint*>() = 8;
    });
    // Stands in for reading the index out of buffer 8 at offset 12, and answers with index 1.
    tracing::onCall("GetIndicesArrayQOR", [](Call& call) {
        EXPECT_THAT(call.args, ElementsAre(8, 1, GL_UNSIGNED_SHORT, 12, testing::_));
        *call.args[4].as<GLint*>() = 1;
    });
    const auto* offset = reinterpret_cast<const void*>(12);
    glVertexPointer(3, GL_FLOAT, 0, offset);
    glEnableClientState(GL_VERTEX_ARRAY);

    glDrawElements(GL_POINTS, 1, GL_UNSIGNED_SHORT, offset);
    EXPECT_THAT(takeDrawing(),
                ElementsAre(isCall("DrawElements", {GL_POINTS, 1, GL_UNSIGNED_SHORT, offset})));

    // Normals in client memory rule out passing the draw on whole. The index is fetched, the
    // normal sent by value, and the vertex still taken from buffer 5.
    const GLfloat normals[6] = {};
    glNormalPointer(GL_FLOAT, 0, normals);
    glEnableClientState(GL_NORMAL_ARRAY);
    glDrawElements(GL_POINTS, 1, GL_UNSIGNED_SHORT, offset);
    EXPECT_THAT(takeDrawing(), ElementsAre(isNamed("BeginPoints"), isNamed("Normal3fv"),
                                           isCall("ArrayElementServerQOR",
                                                  {1, GL_VERTEX_ARRAY, 5, 12, GL_FLOAT, 3, 12, 0}),
                                           isNamed("End")));
}

TEST_F(ArrayRecording, ARefusedDrawReportsItsErrorAndReachesNoScreen) {
    // Static, so that the lambdas can use it without a capture and still convert to plain function
    // pointers.
    static constexpr GLuint kIndices[] = {0};
    const std::pair<void (*)(), GLenum> cases[] = {
        {[] { glDrawArrays(GL_POINTS, 0, -1); }, GL_INVALID_VALUE},
        {[] { glDrawElements(GL_POINTS, 1, GL_FLOAT, kIndices); }, GL_INVALID_ENUM},
        {[] { glDrawElements(GL_POINTS, 1, GL_UNSIGNED_INT, nullptr); }, GL_INVALID_VALUE},
        {[] { glDrawRangeElements(GL_POINTS, 1, 0, 1, GL_UNSIGNED_INT, kIndices); },
         GL_INVALID_VALUE},
        {[] { glDrawMeshArraysQOR(GL_QUAD_MESH_QOR, 0, 4, 0); }, GL_INVALID_VALUE},
    };
    startRecording();
    const GLfloat vertices[8] = {};
    glInterleavedArrays(GL_V2F, 0, vertices);
    for (int number = 0; const auto& [call, error] : cases) {
        SCOPED_TRACE(number++);
        call();
        EXPECT_EQ(glGetError(), error);
        EXPECT_THAT(takeDrawing(), IsEmpty());
    }

    // A mode is the screens' to judge.
    glDrawArrays(0x1234, 0, 0);
    // The pair is sent even for a count of 0, which leaves the error to the screens.
    EXPECT_THAT(takeDrawing(), ElementsAre(isNamed("BeginInvalid"), isNamed("End")));
}

}  // namespace
}  // namespace qor::test
